#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/display/display_object.hpp"
#include "engine/display/shapes.hpp"

// Text helpers: a text with a drop shadow, and the count-up of a number into a text.
namespace functions {

struct ShadowedText {
  engine::Handle<engine::Text> text, shadow;
};

// Both on the stage, above every scene; the shadow first, grey 0.5 at alpha 0.8, `offset` right and down.
ShadowedText createTextWithShadow(const std::string& text, double x, double y, const std::string& font, double size,
                                  double offset);
ShadowedText createTextWithShadow(long long number, double x, double y, const std::string& font, double size,
                                  double offset);

// "%7d" of a value: its whole part right-aligned in seven places (more digits widen it).
std::string scoreText(double value);

}  // namespace functions

// Counts `target` up from 0 into the text over `timeMs` with an exponential ease-out and the counter sound.
void showScore(const engine::Handle<engine::Text>& text, double target, double timeMs,
               std::function<void()> onComplete = nullptr);
