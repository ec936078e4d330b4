// Level 18: the rows of sliding doors again, round a taller column, and the morp and its two decoys rising
// in turn from behind the column, up and out of the top of the frame.
#include <vector>

#include "mechanics/carousel.hpp"
#include "mechanics/decoys.hpp"
#include "mechanics/door_set.hpp"
#include "mechanics/door_surround.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;

constexpr Surface kSurface{.friction = 0.3, .bounce = 0.7};
// Where a rider's turn ends and it stops: its centre this far above the top of the design frame.
constexpr double kExitY = -50;

// Every rider starts here, behind the column, with no correction for the screen.
engine::Point startPoint(const Frame& f) { return {centreLine(f), 0.4 * f.h}; }

play::LevelParams levelParams() {
  return {
      .number = 18,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.55 * f.w - f._xDif / 2, 0.75 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{centreLine(f), 0.4 * f.h - f._yDif}; },
      .creatureBody = engine::BodyType::Kinematic,
      .walls =
          [](const Frame& f) {
            std::vector<play::Wall> walls = DoorSet::walls(f, kSurface);
            walls.push_back(columnBlock(f, {"centerBlock1", 0.17, 0.36, {1, 1}}, kSurface));
            walls.push_back(columnBlock(f, {"centerBlock2", 0.08, 0.38, {1, 2.5}}, kSurface));
            walls.push_back(columnBlock(f, {"centerBlock3", 0.17, 0.46, {1, 0.9}, {0, 0.1}}, kSurface));
            for (play::Wall& slope : sideSlopes(f, 1.4, kSurface)) walls.push_back(std::move(slope));
            return walls;
          },
      .wallBodyOrder = {"centerBlock1", "leftSlope", "rightSlope", "leftDoor1", "rightDoor1", "leftDoor2",
                        "rightDoor2", "leftDoor3", "rightDoor3", "centerBlock2", "centerBlock3"},
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{
                {{p.food.x + 0.05 * f.w, 0.19 * f.h}, {p.food.x + 75, 0.565 * f.h}, {p.food.x + 25, 0.19 * f.h}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level18 : public play::LevelScene {
public:
  Level18() : LevelScene(levelParams()) { setMechanisms({&decoys_, &doors_, &carousel_}); }

private:
  Decoys decoys_{*this, [](const Frame& f) { return std::array{startPoint(f), startPoint(f)}; }};
  DoorSet doors_{*this};
  // Straight up the centre line: only the height is ever set.
  Carousel carousel_{[this] { return decoys_.creatures(); },
                     [this] {
                       return Ride{.velocity = {0, -0.28 * frame().w},
                                   .passedExit = [](const engine::DisplayObject& r) { return r.y <= kExitY; },
                                   .startY = startPoint(frame()).y};
                     }};
};

const bool registered = play::registerLevel<Level18>(18);

}  // namespace
}  // namespace mechanics
