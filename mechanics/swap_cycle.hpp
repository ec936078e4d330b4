#pragma once
#include <array>

#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"
#include "engine/scene/scene.hpp"

namespace mechanics {

// Three creatures take turns at one spot, in ring order (the morp, finishSquare, finishTri): the one at the
// spot fades out there, and once it has faded it goes to the waiting place, seen again, and the next one
// comes to the spot as it was while it waited. Only x and alpha change; nothing is given a velocity.
// At most one fade runs at a time, and it belongs to the scene.
class SwapCycle {
public:
  explicit SwapCycle(engine::Scene& scene) : scene_(scene) {}

  // The morp's first turn, at the spot from the start: a 1500 ms fade.
  void start(std::array<engine::Handle<engine::DisplayObject>, 3> creatures, double spotX, double waitingX);
  // A decoy hit: the cycle holds still, the decoy seen.
  void freeze(engine::DisplayObject& decoy);
  // 3000 ms after a decoy hit: the morp fades out over 1500 ms from where it stands and as it is seen,
  // and the cycle goes on from there.
  void restart();
  // The morp eats: seen at once, and the cycle stops for good; a restart still due does nothing.
  void stopForMeal();
  // The level's clean-up.
  void stopFade();

private:
  void fade(int creature, double ms);
  void swapStep();

  engine::Scene& scene_;
  std::array<engine::Handle<engine::DisplayObject>, 3> creatures_;
  double spotX_ = 0, waitingX_ = 0;
  int swapState_ = 1;  // which creature holds the spot: 1 the morp, 2 finishSquare, 3 finishTri
  engine::TweenId finishTrans;  // the running fade
  bool eaten_ = false;
};

}  // namespace mechanics
