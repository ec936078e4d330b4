// Level 19: a lob from low on the left over a diagonal bar to a spot on the right, where the morp and its
// two decoys take turns, fading out one after another; the two off duty wait beyond the left wall.
#include <vector>

#include "mechanics/decoys.hpp"
#include "mechanics/swap_cycle.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;

engine::Point spot(const Frame& f) { return {0.82 * f.w - f._xDif, 0.6 * f.h - f._yDif}; }
// Shares its height with spot, so changing x alone carries a creature between the two. In a frame
// 1000 wide this is x = -100, left of the wall that starts at 0.
engine::Point waitingPlace(const Frame& f) { return {-0.1 * f.w, 0.6 * f.h - f._yDif}; }

play::LevelParams levelParams() {
  return {
      .number = 19,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.3 * f.w, 0.75 * f.h - f._yDif}; },
      .creaturePlace = spot,
      .walls =
          [](const Frame& f) {
            return std::vector<play::Wall>{
                {.name = "leftWall",
                 .width = 0.08 * f.h,
                 .height = f.h,
                 .place = {0.04 * f.h, 0.5 * f.h},
                 .fillScale = {1, 0.1},
                 .body = engine::BodyType::Kinematic,
                 .friction = 0.3,
                 .bounce = 0.7},
                {.name = "diagonalWall",
                 .width = 0.08 * f.h,
                 .height = 1.1 * f.h,
                 .place = {0.6 * f.w, 0.7 * f.h},
                 .rotation = -45,
                 .fill = "square.png",
                 .fillScale = {1, 0.1},
                 .fillOffset = {0, 0.6},
                 .stroke = engine::Color{0, 0, 0, 1},
                 .body = engine::BodyType::Kinematic,
                 .friction = 0.3,
                 .bounce = 0.7},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{{{0.4 * f.w, 0.15 * f.h},
                                                 {0.175 * f.w, 0.5 * f.h - 20},
                                                 {p.creature.x - 0.05 * f.h, p.creature.y - 50}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level19 : public play::LevelScene {
public:
  Level19() : LevelScene(levelParams()) { setMechanisms({&decoys_, &swap_}); }

private:
  Decoys decoys_{*this, [](const Frame& f) { return std::array{waitingPlace(f), waitingPlace(f)}; },
                 {.beforeHit = [this](engine::Sprite& decoy) { swap_.freeze(decoy); },
                  .idleAgain = [this](engine::Sprite&) { swap_.restart(); }}};
  SwapCycle swap_{*this, [this] {
                    return SwapCycle::Setting{decoys_.creatures(), spot(frame()).x, waitingPlace(frame()).x};
                  }};
};

const bool registered = play::registerLevel<Level19>(19);

}  // namespace
}  // namespace mechanics
