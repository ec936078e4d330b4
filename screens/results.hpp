#pragma once
#include <memory>
#include <string>

#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"
#include "shell/level_count.hpp"

namespace screens {

// What the win screen, the final overlay and the lose screen are built from.
namespace results {

inline constexpr int kLastLevel = shell::kLevelCount;

struct Backdrop {
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Sprite> comet;
};
// The sky and the passing comet, first in the view.
Backdrop makeBackdrop(engine::Group& view, double w, double h);

// Centred at (x, y), then scaled about its centre.
std::shared_ptr<engine::Image> newScaledImage(engine::Group* parent, const std::string& file, double width,
                                              double height, double x, double y, double scale);


// A tablet whose display is less than 5 inches high: a few texts sit slightly differently there.
bool isShortTablet();

void removeText(functions::ShadowedText& text);
// The texts kept above a view show only once their scene has come in, never over the scene going out.
void setVisible(const functions::ShadowedText& text, bool visible);
// Moves the text and its shadow alike.
void moveText(const functions::ShadowedText& text, double dx, double dy);
// "NAME" and "NAMEShadow", the names the game's texts are known by.
void nameText(const functions::ShadowedText& text, const std::string& name);

// The level the screens talk about; 1 before any level has set it.
int thisLevel();

}  // namespace results

}  // namespace screens
