#pragma once
#include <functional>
#include <memory>

#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "play/level_scene.hpp"
#include "play/mechanism.hpp"
#include "shell/buttons.hpp"

namespace mechanics {

// The level's morp drawn fully transparent, found with the find button: while the button is held the morp
// shows and the ufo effect loops on channel 6. Every contact of the food shows the morp as well, so that it
// always eats in view, and a lost life hides it again. Its alpha is all there is to its visibility: its body
// is there throughout, so a hidden morp eats like a shown one.
class HiddenMorp : public play::Mechanism {
public:
  static constexpr int kLoopChannel = 6;

  struct FindButton {
    std::function<engine::Point(const play::Frame&)> place;  // its centre
    double deathFadeMs = 0;  // how long a lost life takes to hide a shown morp; 0 hides it at once
  };

  HiddenMorp(play::LevelScene& level, FindButton button);
  HiddenMorp(const HiddenMorp&) = delete;
  HiddenMorp& operator=(const HiddenMorp&) = delete;

  // The morp is hidden as it is made. The button stands among the controls, above the lives counter and
  // below the level's label, at its own size whatever the interface scale.
  void made(play::Piece piece, engine::Group& view) override;
  // Any contact of the food, in either phase.
  void contact(const engine::Contact& contact) override;
  // A shown morp fades out, as a tween of the level, or goes at once.
  void lostLife() override;
  // The loop plays on only while the button is held (a finger may have lifted under the overlay).
  void resumed() override;
  // The loop ends with the level, and the button does nothing any more.
  void clean() override;
  void remove() override;

private:
  void makeButton(engine::Group& view);
  bool isHeld() const;
  void press();
  void release();
  void show();

  play::LevelScene& level_;
  FindButton button_;
  engine::Handle<engine::Sprite> morp_;
  engine::Handle<buttons::Button> switchButton;
  bool stopped_ = false;
  // The button's callbacks may outlive the level that made it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace mechanics
