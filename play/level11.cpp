// Level 11: from low on the left over the upper end of a bar that leans across the frame, to the morp
// beyond it.
#include "play/levels.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 11,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.3 * f.w, 0.75 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.82 * f.w - f._xDif, 0.5 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "leftWall",
                 .width = 0.08 * f.h,
                 .height = f.h,
                 .place = {0.04 * f.h, f.h / 2},
                 .fill = "wall2.png",
                 .fillScale = {1.5, 0.15},
                 .fillOffset = {0, 0.5},
                 .stroke = kGreyStroke,
                 .body = engine::BodyType::Kinematic},
                // Its lower end lies below the frame: the only way past it is over its upper end.
                {.name = "diagonalWall",
                 .width = 0.08 * f.h,
                 .height = 1.1 * f.h,
                 .place = {0.6 * f.w, 0.7 * f.h},
                 .rotation = -45,
                 .fillScale = {1.5, 0.1},
                 .fillOffset = {0, 0.6},
                 .body = engine::BodyType::Kinematic},
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{{{0.4 * f.w, 0.15 * f.h},
                                                 {0.175 * f.w, 0.5 * f.h - 20},
                                                 {p.creature.x - 0.05 * f.h, p.creature.y - 50}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y - 0.1 * f.h}; },
  };
}

const bool registered = registerLevel(11, [] { return std::make_unique<LevelScene>(levelParams()); });

}  // namespace
}  // namespace play
