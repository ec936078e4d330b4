// Level 15: up from below through three rows of doors that slide open around a still centre column, to the
// morp on top of the column, between two slopes that close the sides.
#include <vector>

#include "mechanics/door_set.hpp"
#include "mechanics/door_surround.hpp"
#include "play/levels.hpp"
#include "sheets/sheet_module.hpp"

namespace mechanics {
namespace {

using play::Frame;

constexpr Surface kSurface{.friction = 0.2, .bounce = 0.8};

play::LevelParams levelParams() {
  return {
      .number = 15,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.575 * f.w - f._xDif / 2, 0.75 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{centreLine(f), 0.22 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            std::vector<play::Wall> walls = DoorSet::walls(f, kSurface);
            walls.push_back(columnBlock(f, {"centerBlock1", 0.08, 0.3, {1, 2}}, kSurface));
            walls.push_back(columnBlock(f, {"centerBlock2", 0.08, 0.38, {1, 2.5}}, kSurface));
            walls.push_back(columnBlock(f, {"centerBlock3", 0.17, 0.46, {1, 0.9}, {0, 0.1}}, kSurface));
            for (play::Wall& slope : sideSlopes(f, 1.2, kSurface)) walls.push_back(std::move(slope));
            return walls;
          },
      .wallBodyOrder = {"centerBlock1", "leftSlope", "rightSlope", "leftDoor1", "rightDoor1", "leftDoor2",
                        "rightDoor2", "centerBlock2", "leftDoor3", "rightDoor3", "centerBlock3"},
      .coinPlaces =
          [](const play::Placement& p) {
            // The coin's own height, before the interface scale: its frames' untrimmed box.
            const double coinHeight = sheets::coin().sheet.frames.front().boxHeight();
            return std::array<engine::Point, 3>{{{p.food.x + 125, p.creature.y - coinHeight},
                                                 {p.food.x + 0.03 * p.frame.w, 0.565 * p.frame.h},
                                                 {p.food.x + 125, p.creature.y + 15}}};
          },
      .bonusLabelAnchor = {0, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x + 25, food.y}; },
  };
}

class Level15 : public play::LevelScene {
public:
  Level15() : LevelScene(levelParams()) { setMechanisms({&doors_}); }

protected:
  void made(play::Piece piece, engine::Group&) override {
    // Drawn over the ring, the coins and the ground; under the controls and the trail.
    if (piece == play::Piece::Ground) foodSprite()->toFront();
  }

private:
  DoorSet doors_{*this};
};

const bool registered = play::registerLevel<Level15>(15);

}  // namespace
}  // namespace mechanics
