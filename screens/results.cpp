/*
 * Gives the result screens their shared parts: the backdrop, scaled pictures, a tablet size test
 * and operations that treat a text and its shadow as one.
 */
#include "screens/results.hpp"

#include <algorithm>

#include "engine/platform/runtime.hpp"
#include "sheets/sequences.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"

namespace screens {
namespace results {

Backdrop makeBackdrop(engine::Group& view, double w, double h) {
  Backdrop b;
  b.background = newScaledImage(&view, "bg.png", 1550, 979, w / 2, h / 2, 1);
  // Inserted after the sky, so the comet is drawn on top of it.
  auto comet = sheets::newSprite(&view, sheets::imageSheet(sheets::cometa()), {sheets::kCometa});
  comet->x = 200;
  comet->y = 0.2 * h;
  b.comet = comet;
  return b;
}

std::shared_ptr<engine::Image> newScaledImage(engine::Group* parent, const std::string& file, double width,
                                              double height, double x, double y, double scale) {
  auto img = engine::runtime().display().newImage(parent, file, width, height);
  img->x = x;
  img->y = y;
  img->xScale = img->yScale = scale;
  return img;
}

bool isShortTablet() {
  if (!device::profile().isTablet) return false;
  // The height is optional: when the device does not report it, the tablet counts as not short.
  const auto& inches = engine::runtime().device().displayInchesHeight;
  return inches && *inches < 5;
}

void removeText(functions::ShadowedText& text) {
  text.text.remove();
  text.shadow.remove();
}

void setVisible(const functions::ShadowedText& text, bool visible) {
  // Either handle may be empty, before the text is made or after removeText, and is then skipped.
  for (engine::Text* obj : {text.text.get(), text.shadow.get()})
    if (obj) obj->isVisible = visible;
}

void moveText(const functions::ShadowedText& text, double dx, double dy) {
  // Unlike setVisible, this uses both objects unchecked, as nameText does, so call them only while
  // the text exists.
  for (engine::Text* obj : {text.text.get(), text.shadow.get()}) {
    obj->x += dx;
    obj->y += dy;
  }
}

void nameText(const functions::ShadowedText& text, const std::string& name) {
  text.text->name = name;
  text.shadow->name = name + "Shadow";
}

int thisLevel() { return shell::game().thisLevel.value_or(1); }

}  // namespace results

}  // namespace screens
