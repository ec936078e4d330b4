// Level 5: the morp is hidden under the right end of a long shelf that carries the food; the find button
// shows it while held. A full-height wall stands at the right edge and a tilted block under the shelf.
#include "mechanics/hidden_morp.hpp"
#include "play/levels.hpp"
#include "shell/device.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

play::LevelParams levelParams() {
  return {
      .number = 5,
      .gravityFactor = 0.04,
      .foodStart = [](const Frame& f) { return engine::Point{0.3 * f.w, 0.225 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.605 * f.w + 10, 0.6 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            const double blockWidth = 0.3 * f.w, blockHeight = 0.5 * f.h;
            const play::AspectFactors a = play::aspectFactors(blockWidth, blockHeight);
            // The shelf is drawn over the block's upper corner, where the two overlap.
            return std::vector<Wall>{
                {.name = "rightWall",
                 .width = 0.065 * f.w,
                 .height = f.h,
                 .place = {f.w - f._xDif, f.h / 2},
                 .fill = "wall2.png",
                 .fillScale = {1.5, 0.2},
                 .fillOffset = {0, 0.5},
                 .stroke = play::kGreyStroke},
                {.name = "tiltedBlock",
                 .width = blockWidth,
                 .height = blockHeight,
                 .place = {0.427 * f.w - 10, 0.835 * f.h - f._yDif},
                 .rotation = -45,
                 .fillScale = {0.4 * a.scaleFactorX, 0.5 * a.scaleFactorY},
                 .fillOffset = {0, 0.5}},
                {.name = "shelf",
                 .width = 0.75 * f.w,
                 .height = 0.15 * f.h,
                 .place = {f.w / 3.75, 0.47 * f.h - f._yDif},
                 .fillScale = {0.2, 1},
                 .fillOffset = {0, 0.5},
                 .fillTurned = true},
            };
          },
      .wallBodyOrder = {"rightWall", "shelf", "tiltedBlock"},
      // The offsets of 0.1h are the morp's size before the interface scale.
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            const double shelfY = p.wall("shelf").place.y;
            const double rightWallX = p.wall("rightWall").place.x;
            return std::array<engine::Point, 3>{{{p.creature.x + 0.1 * f.h, shelfY},
                                                 {rightWallX - 0.065 * f.w, shelfY + 0.1 * f.h},
                                                 {p.creature.x, p.creature.y + 0.1 * f.h}}};
          },
      .bonusLabelAnchor = {0, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x + 25, food.y}; },
  };
}

class Level5 : public play::LevelScene {
public:
  Level5() : LevelScene(levelParams()) { setMechanisms({&morp_}); }

protected:
  // The desktop simulator's factor is one of w, and ten times more than it looks: every pull of more than a
  // few units flies at the physics engine's top speed.
  double launchFactor() const override {
    return device::profile().isSimulator ? frame().w * 0.045 * 10 : LevelScene::launchFactor();
  }

private:
  HiddenMorp morp_{*this,
                   {.place = [](const Frame& f) { return engine::Point{185 * f.uiScale, 0.95 * f.h - f._yDif}; },
                    .deathFadeMs = 1000}};
};

const bool registered = play::registerLevel<Level5>(5);

}  // namespace
}  // namespace mechanics
