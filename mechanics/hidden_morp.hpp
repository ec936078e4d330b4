#pragma once
#include <memory>

#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "shell/buttons.hpp"

namespace mechanics {

// A morp drawn fully transparent, found with the find button: while the button is held the morp shows and
// the ufo effect loops on channel 6. Every contact of the food shows the morp as well, and a lost life hides
// it again. Its alpha is all there is to its visibility: its body is there throughout, so a hidden morp eats
// like a shown one.
class HiddenMorp {
public:
  static constexpr int kLoopChannel = 6;

  // How long a lost life takes to hide a shown morp; 0 hides it at once.
  explicit HiddenMorp(double deathFadeMs);
  HiddenMorp(const HiddenMorp&) = delete;
  HiddenMorp& operator=(const HiddenMorp&) = delete;

  // The find button, centred at `centre` in `view`, at its own size whatever the interface scale.
  void makeButton(engine::Group& view, engine::Point centre, engine::Handle<engine::Sprite> morp);
  void removeButton();

  // Any contact of the food, in either phase.
  void show();
  // A lost life with lives left: a shown morp fades out, as a tween of the level, or goes at once.
  void hideAfterDeath(engine::Scene& level);
  // After the pause overlay has resumed what it paused: the loop plays on only while the button is held
  // (a finger may have lifted under the overlay).
  void silenceUnlessHeld();
  // The level is being left: the loop ends with it, and the button does nothing any more.
  void stop();

  bool isHeld() const;

private:
  void press();
  void release();

  double deathFadeMs_;
  engine::Handle<engine::Sprite> morp_;
  engine::Handle<buttons::Button> switchButton;
  bool stopped_ = false;
  // The button's callbacks may outlive the level that made it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace mechanics
