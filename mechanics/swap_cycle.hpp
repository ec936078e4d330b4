#pragma once
#include <array>
#include <functional>

#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"
#include "engine/scene/scene.hpp"
#include "play/mechanism.hpp"

namespace mechanics {

// Three creatures take turns at one spot, in ring order (the morp, finishSquare, finishTri): the one at the
// spot fades out there, and once it has faded it goes to the waiting place, seen again, and the next one
// comes to the spot as it was while it waited. Only x and alpha change; nothing is given a velocity.
// At most one fade runs at a time, and it belongs to the scene.
class SwapCycle : public play::Mechanism {
public:
  // The creatures in ring order, and the x of the spot and of the waiting place.
  struct Setting {
    std::array<engine::Handle<engine::DisplayObject>, 3> creatures;
    double spotX = 0, waitingX = 0;
  };
  // The setting is taken as it is when the level starts.
  SwapCycle(engine::Scene& scene, std::function<Setting()> setting)
      : scene_(scene), settingAtStart_(std::move(setting)) {}

  // The morp's first turn, at the spot from the start: a 1500 ms fade.
  void start() override;
  // The morp eats (a "began" contact with "finish"): seen at once, and the cycle stops for good; a restart
  // still due does nothing.
  void contact(const engine::Contact& contact) override;
  void clean() override { stopFade(); }
  // A decoy hit: the cycle holds still, the decoy seen.
  void freeze(engine::DisplayObject& decoy);
  // 3000 ms after a decoy hit: the morp fades out over 1500 ms from where it stands and as it is seen,
  // and the cycle goes on from there.
  void restart();

private:
  void fade(int creature, double ms);
  void swapStep();
  void stopFade();

  engine::Scene& scene_;
  std::function<Setting()> settingAtStart_;
  std::array<engine::Handle<engine::DisplayObject>, 3> creatures_;
  double spotX_ = 0, waitingX_ = 0;
  int swapState_ = 1;  // which creature holds the spot: 1 the morp, 2 finishSquare, 3 finishTri
  engine::TweenId finishTrans;  // the running fade
  bool eaten_ = false;
};

}  // namespace mechanics
