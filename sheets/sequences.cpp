/*
 * Turns a sheet module into an engine image sheet and starts sprites on such sheets.
 */
#include "sheets/sequences.hpp"

#include "engine/platform/runtime.hpp"

namespace sheets {

std::shared_ptr<engine::ImageSheet> imageSheet(const SheetModule& module) {
  return engine::runtime().display().newImageSheet(module.name + ".png", module.getSheet());
}

std::shared_ptr<engine::Sprite> newSprite(engine::Group* parent, std::shared_ptr<engine::ImageSheet> sheet,
                                          std::vector<engine::Sequence> sequences) {
  // Copied before the list is moved away; the list must hold at least one sequence.
  const std::string first = sequences.front().name;
  auto sprite = engine::runtime().display().newSprite(parent, std::move(sheet), std::move(sequences));
  sprite->setSequence(first);
  sprite->play();
  return sprite;
}

}  // namespace sheets
