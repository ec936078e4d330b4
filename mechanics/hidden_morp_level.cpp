#include "mechanics/hidden_morp_level.hpp"

#include <utility>

namespace mechanics {
namespace {

play::LevelParams hidden(play::LevelParams params) {
  params.creatureAlpha = 0;
  return params;
}

}  // namespace

HiddenMorpLevel::HiddenMorpLevel(play::LevelParams params, FindButton button)
    : LevelScene(hidden(std::move(params))), buttonPlace_(std::move(button.place)), morp_(button.deathFadeMs) {}

// The button stands among the controls, above the lives counter and below the level's label.
void HiddenMorpLevel::made(play::Piece piece, engine::Group& view) {
  if (piece == play::Piece::Controls) morp_.makeButton(view, buttonPlace_(frame()), creatureHandle());
}

// Every contact shows the morp first, so that the morp always eats in view.
void HiddenMorpLevel::onCollision(const engine::Contact& contact) {
  morp_.show();
  LevelScene::onCollision(contact);
}

void HiddenMorpLevel::attemptReset() { morp_.hideAfterDeath(*this); }

void HiddenMorpLevel::resumeGame(const std::string& action) {
  morp_.silenceUnlessHeld();
  LevelScene::resumeGame(action);
}

void HiddenMorpLevel::clean() {
  LevelScene::clean();
  morp_.stop();
}

void HiddenMorpLevel::destroy() {
  LevelScene::destroy();
  morp_.removeButton();
}

}  // namespace mechanics
