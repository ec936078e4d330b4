// Level 2: from high on the left to high on the right, through the gap between a hanging pillar and a
// low block.
#include "play/levels.hpp"
#include "play/walls.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 2,
      .bounceLimit = 10,
      .foodStart = [](const Frame& f) { return engine::Point{0.25 * f.w, 0.25 * f.h}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{f.w - 0.25 * f.w, 0.18 * f.h}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "wall2",
                 .width = 0.15 * f.w,
                 .height = 0.1 * f.h,
                 .anchor = {0.5, 0},
                 .place = {f.w / 2, 0.9 * f.h - f._yDif},
                 .fillScale = {0.8, 1.8}},
                hangingPillar(f, {f.w / 2, f.h / 2 - f._yDif}),
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            const Wall& block = p.wall("wall2");
            return std::array<engine::Point, 3>{{{p.food.x + 35, p.food.y + 50},
                                                 {block.place.x, block.place.y - 50},
                                                 {p.creature.x - 0.05 * p.frame.h, p.creature.y + 100}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level2 : public LevelScene {
public:
  Level2() : LevelScene(levelParams()) {}

protected:
  bool multitouch() const override { return false; }
};

const bool registered = registerLevel<Level2>(2);

}  // namespace
}  // namespace play
