/*
 * Adds two extra creatures to a level by extending the base scene's steps: they are built once the
 * Creature piece exists, react to contacts, and are wound down in two stages, timers in clean()
 * and sprites in destroy().
 */
#include "mechanics/decoy_level.hpp"

namespace mechanics {

// decoys_ keeps a reference to this scene and a callback that captures this, so the level must
// stay at one address.
DecoyLevel::DecoyLevel(play::LevelParams params, Places places, Decoys::Hooks hooks)
    : LevelScene(std::move(params)), places_(std::move(places)), decoys_(*this, [this] { stopTrailDots(); }, std::move(hooks)) {}

void DecoyLevel::made(play::Piece piece, engine::Group& view) {
  if (piece != play::Piece::Creature) return;
  const std::array<engine::Point, 2> at = places_(frame());
  decoys_.make(view, frame(), at[0], at[1]);
  for (const auto& decoy : decoys_.sprites()) addCreature(decoy, Decoys::body());
}

void DecoyLevel::creatureRule(const engine::Contact& contact) {
  LevelScene::creatureRule(contact);
  // buzzer1, then buzzer2.
  for (Decoys::Decoy decoy : {Decoys::Square, Decoys::Tri})
    if (names(contact, Decoys::myName(decoy))) decoys_.hit(decoy);
}

void DecoyLevel::clean() {
  LevelScene::clean();
  decoys_.cancelSteps();
}

void DecoyLevel::destroy() {
  LevelScene::destroy();
  decoys_.remove();
}

std::array<engine::Handle<engine::DisplayObject>, 3> DecoyLevel::creatures() const {
  return {creatureHandle(), decoys_.sprite(Decoys::Square), decoys_.sprite(Decoys::Tri)};
}

}  // namespace mechanics
