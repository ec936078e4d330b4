// Level 13: from on top of a ledge down to the morp beneath it, by way of the slabs in the two lower
// corners; the bottom between them is open to the floor.
#include <string>
#include <utility>

#include "play/levels.hpp"

namespace play {
namespace {

// One of the two corner slabs, turned so that its inner face runs at 45 degrees.
Wall cornerSlab(const Frame& f, std::string name, double centreX, double rotation) {
  return {.name = std::move(name),
          .width = 0.6 * f.w,
          .height = 1.5 * f.h,
          .place = {centreX, 0.87 * f.h},
          .rotation = rotation,
          .fill = "wall2.png",
          .fillScale = {0.3, 0.2},
          .fillOffset = {0, 0.5},
          .stroke = kGreyStroke,
          .body = engine::BodyType::Kinematic};
}

LevelParams levelParams() {
  return {
      .number = 13,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.5 * f.w - f._xDif / 2, 0.25 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.5 * f.w - f._xDif / 2, 0.55 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "ledge",
                 .width = 0.4 * f.w,
                 .height = 0.08 * f.h,
                 .place = {0.5 * f.w - f._xDif / 2, 0.3 * f.h},
                 .fillScale = {0.2, 1.4},
                 .body = engine::BodyType::Kinematic},
                cornerSlab(f, "leftSlope", -0.11 * f.w - f._xDif / 2, -45),
                cornerSlab(f, "rightSlope", 1.11 * f.w - f._xDif / 2, 45),
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            const Frame& f = p.frame;
            const Wall& ledge = p.wall("ledge");
            const double y = p.creature.y - 15;
            return std::array<engine::Point, 3>{{{p.creature.x + 0.08 * f.w, y},
                                                 {ledge.place.x + 0.4 * ledge.width, y},
                                                 {p.creature.x + 0.1 * f.h, p.creature.y}}};
          },
      .bonusLabelAnchor = {0, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x + 25, food.y}; },
  };
}

class Level13 : public LevelScene {
public:
  Level13() : LevelScene(levelParams()) {}

protected:
  // The widest of all levels: a food may swing well out past the slabs and come back.
  double offFrameMargin() const override { return 0.15; }
  // The right tree stays where it is when the screen is narrower.
  engine::Point arboldPlace() const override {
    const Frame& f = frame();
    return {0.72 * f.w + f.screenLeft, 0.625 * f.h + f.screenTop};
  }
};

const bool registered = registerLevel<Level13>(13);

}  // namespace
}  // namespace play
