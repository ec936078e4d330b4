#pragma once
#include <functional>

#include "mechanics/hidden_morp.hpp"
#include "play/level_scene.hpp"

namespace mechanics {

// A level whose morp is hidden and found with the find button: the hidden morp wired into the level's
// handlers. A level gives where its button stands and how a lost life hides the morp.
class HiddenMorpLevel : public play::LevelScene {
public:
  struct FindButton {
    std::function<engine::Point(const play::Frame&)> place;  // its centre
    double deathFadeMs = 0;  // 0: a lost life hides a shown morp at once
  };

  HiddenMorpLevel(play::LevelParams params, FindButton button);

  void onCollision(const engine::Contact& contact) override;
  void resumeGame(const std::string& action) override;
  void clean() override;
  void destroy() override;

protected:
  void made(play::Piece piece, engine::Group& view) override;
  void attemptReset() override;

private:
  std::function<engine::Point(const play::Frame&)> buttonPlace_;
  HiddenMorp morp_;
};

}  // namespace mechanics
