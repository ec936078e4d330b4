// Level 6: the food and the morp face each other across a pillar as tall as the frame, so the only way
// is up over the top edge and down on the far side.
#include "play/levels.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 6,
      .foodStart = [](const Frame& f) { return engine::Point{0.196 * f.w, 0.5 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{f.w - 0.196 * f.w, 0.5 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            const double width = 0.2 * f.w, height = f.h;
            const AspectFactors a = aspectFactors(width, height);
            return std::vector<Wall>{{.name = "centerPillar",
                                      .width = width,
                                      .height = height,
                                      .place = {f.w / 2, f.h / 2},
                                      .fillScale = {0.2 * a.scaleFactorX, 0.2 * a.scaleFactorY},
                                      .wallFilter = false}};
          },
      .coinPlaces =
          [](const Placement& p) {
            const engine::Point coin3{p.creature.x - 0.05 * p.frame.h, p.creature.y - 50};
            return std::array<engine::Point, 3>{
                {{p.food.x + 25, 0.15 * p.frame.h}, {coin3.x - 30, 0.15 * p.frame.h}, coin3}};
          },
      // coin2 is placed from coin3.
      .coinOrder = {1, 3, 2},
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level6 : public LevelScene {
public:
  Level6() : LevelScene(levelParams()) {}

protected:
  // Unlike every other level, the morp, the floor sensor and the pillar take the engine's default filter.
  bool sensorsTakeWallFilter() const override { return false; }
};

const bool registered = registerLevel<Level6>(6);

}  // namespace
}  // namespace play
