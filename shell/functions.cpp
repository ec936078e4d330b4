/*
 * Draws shadowed texts and runs the score count-up. showScore tweens a number in a small record
 * and writes each step into the text through functions::scoreText.
 */
#include "shell/functions.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/platform/runtime.hpp"
#include "shell/sfx.hpp"

namespace functions {

ShadowedText createTextWithShadow(const std::string& text, double x, double y, const std::string& font, double size,
                                  double offset) {
  auto& d = engine::runtime().display();
  // Made before the main text so that it lies underneath.
  auto shadow = d.newText(nullptr, text, x + offset, y + offset, font, size);
  shadow->color = {0.5, 0.5, 0.5, 0.8};
  auto main = d.newText(nullptr, text, x, y, font, size);
  return {main, shadow};
}

ShadowedText createTextWithShadow(long long number, double x, double y, const std::string& font, double size,
                                  double offset) {
  return createTextWithShadow(std::to_string(number), x, y, font, size, offset);
}

std::string scoreText(double value) {
  char buf[32];
  // 42.9 becomes "42" with five spaces in front; the fraction is cut, not rounded. The widest
  // 64-bit value needs 20 characters, so the buffer holds it.
  std::snprintf(buf, sizeof buf, "%7lld", static_cast<long long>(std::trunc(value)));
  return buf;
}

}  // namespace functions

void showScore(const engine::Handle<engine::Text>& text, double target, double timeMs, std::function<void()> onComplete) {
  // The record lives in its tween; the text may go before the count ends.
  struct CountUp {
    double score = 0;
    engine::Handle<engine::Text> text;
  };
  auto record = std::make_shared<CountUp>(CountUp{0, text});
  sfx::playEffect(sfx::effects().scoreCounter);
  engine::TweenOptions t;
  t.timeMs = timeMs;
  t.ease = engine::Ease::OutExpo;
  // Tied to the tween, not to the sound, so it does not depend on the sound being played.
  t.onComplete = std::move(onComplete);
  engine::core().tweens.start({{[record] { return record->score; },
                                [record](double v) {
                                  record->score = v;
                                  // The handle gives null once the text is gone; the count then
                                  // runs on without writing.
                                  if (auto* txt = record->text.get()) txt->setText(functions::scoreText(v));
                                },
                                target}},
                              std::move(t));
}
