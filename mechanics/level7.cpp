// Level 7: from the top left under a pillar hanging to mid-height, to the morp at the top right; a
// platform patrols to and fro along the bottom.
#include "mechanics/movers.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

// A pass from one edge to the other takes about 4.1 s.
double patrolSpeed(const Frame& f) { return 0.24414 * f.w; }

play::LevelParams levelParams() {
  return {
      .number = 7,
      .foodStart = [](const Frame& f) { return engine::Point{0.196 * f.w, 0.275 * f.h}; },
      .bulletFood = true,
      .creaturePlace = [](const Frame& f) { return engine::Point{f.w - 0.196 * f.w, 0.23 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                // Its reference point is the middle of its top edge: at each turn half of it is off the frame.
                {.name = "patrolBlock",
                 .width = 0.2 * f.w,
                 .height = 0.5 * f.h,
                 .anchor = {0.5, 0},
                 .place = {f.w, 0.9 * f.h - f._yDif},
                 .fill = "square.png",
                 .fillScale = {0.2, 0.2},
                 .stroke = std::nullopt,
                 .body = engine::BodyType::Kinematic},
                {.name = "hangingPillar",
                 .width = 0.15 * f.w,
                 .height = 4 * f.h,
                 .anchor = {0.5, 1},
                 .place = {f.w / 2, f.h / 2 - f._yDif},
                 .fillScale = {0.8, 0.05}},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Wall& pillar = p.wall("hangingPillar");
            const Wall& block = p.wall("patrolBlock");
            return std::array<engine::Point, 3>{{{p.food.x + 35, p.food.y + 50},
                                                 {pillar.place.x, block.place.y - 20},
                                                 {p.creature.x - 40, p.creature.y + 50}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
      .groundOffsetY = 5,
  };
}

class Level7 : public play::LevelScene {
public:
  Level7() : LevelScene(levelParams()) {}

  void initVars() override {
    LevelScene::initVars();
    setVelocity(block(), -patrolSpeed(frame()), 0);
  }

protected:
  void updateMovers() override {
    const double speed = patrolSpeed(frame());
    turnAtHigh(block(), Axis::X, frame().w, speed);
    turnAtLow(block(), Axis::X, 0, speed);
  }

private:
  engine::Rect* block() const { return wall("patrolBlock").get(); }
};

const bool registered = play::registerLevel<Level7>(7);

}  // namespace
}  // namespace mechanics
