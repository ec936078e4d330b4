// Level 4: from the right, under or over a pillar hanging from the top, to the morp low on the left; a
// grey slab slopes up under the food into the bottom-right corner.
#include "play/levels.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 4,
      .foodStart = [](const Frame& f) { return engine::Point{0.925 * f.w - f._xDif, 0.45 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.15 * f.w, 0.82 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            const double rampWidth = 0.2 * f.w, rampHeight = 0.7 * f.h;
            const AspectFactors a = aspectFactors(rampWidth, rampHeight);
            return std::vector<Wall>{
                {.name = "hangingPillar",
                 .width = 0.1 * f.w,
                 .height = 0.75 * f.h,
                 .anchor = {0, 0},
                 .place = {0.7 * f.w - f._xDif, -f._yDif},
                 .fillScale = {1.3, 0.3}},
                {.name = "ramp",
                 .width = rampWidth,
                 .height = rampHeight,
                 .place = {0.95 * f.w - f._xDif, f.h - f._yDif / 2},
                 .rotation = 60,
                 .fill = "wall2.png",
                 .fillScale = {0.4 * a.scaleFactorX, 0.4 * a.scaleFactorY},
                 .fillOffset = {0, 0.5},
                 .stroke = kGreyStroke},
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            const Wall& pillar = p.wall("hangingPillar");
            return std::array<engine::Point, 3>{{{p.food.x, p.food.y + 100},
                                                 {pillar.place.x, p.creature.y},
                                                 {p.creature.x + 100, p.creature.y}}};
          },
      .bonusLabelAnchor = {1, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x - 25, food.y}; },
  };
}

class Level4 : public LevelScene {
public:
  Level4() : LevelScene(levelParams()) {}

protected:
  double groundYDifShare() const override { return 0.5; }
};

const bool registered = registerLevel<Level4>(4);

}  // namespace
}  // namespace play
