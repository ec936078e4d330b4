// Level 3: from above a shelf on the right down to the morp beneath it, under a lighter gravity and with a
// launch so strong that every pull flies at the engine's top speed.
#include "play/levels.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 3,
      .gravityFactor = 0.04,
      .simulatorForceFactor = 50,
      .foodStart = [](const Frame& f) { return engine::Point{f.w - 0.22 * f.w - f._xDif / 2, 0.25 * f.h - f._yDif}; },
      .creaturePlace =
          [](const Frame& f) { return engine::Point{f.w - 0.196 * f.w - f._xDif / 2, 0.75 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            const double width = 0.15 * f.w, height = 0.5 * f.h;
            const AspectFactors a = aspectFactors(width, height);
            return std::vector<Wall>{
                // Made upright and turned, so it lies across the right edge and reaches past it.
                {.name = "shelf",
                 .width = width,
                 .height = height,
                 .place = {f.w - width / 2 - f._xDif / 2, 0.5 * f.h - f._yDif},
                 .rotation = 90,
                 .fillScale = {0.5 * a.scaleFactorX, 0.5 * a.scaleFactorY}},
                {.name = "leftWall",
                 .width = 0.05 * f.w,
                 .height = f.h,
                 .place = {0, 0.5 * f.h},
                 .fill = "wall2.png",
                 .fillScale = {1.5, 0.2},
                 .fillOffset = {0, 0.5},
                 .stroke = kGreyStroke},
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            return std::array<engine::Point, 3>{{{p.food.x - 50, p.food.y + 5},
                                                 {0.35 * p.frame.w, p.food.y + 105},
                                                 {p.creature.x - 75, p.creature.y - 0.05 * p.frame.h}}};
          },
      .bonusLabelAnchor = {1, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x - 25, food.y}; },
  };
}

const bool registered = registerLevel(3, [] { return std::make_unique<LevelScene>(levelParams()); });

}  // namespace
}  // namespace play
