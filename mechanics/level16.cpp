// Level 16: from inside a funnel on the right, at the morp and its two decoys as they come out from behind a
// block one after another and ride left to the frame's edge. Only ten bounces are allowed.
#include <string>
#include <vector>

#include "mechanics/carousel.hpp"
#include "mechanics/decoys.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;

// Where every turn but the morp's first starts: behind the block, with no correction for the screen.
engine::Point startPoint(const Frame& f) { return {0.35 * f.w, 0.5 * f.h}; }

// One of the two slabs of the funnel.
play::Wall slab(const Frame& f, std::string name, double centreY, double rotation) {
  return {.name = std::move(name),
          .width = f.h,
          .height = 2 * f.h,
          .place = {0.6 * f.w, centreY},
          .rotation = rotation,
          .fill = "wall2.png",
          .fillScale = {0.2, 0.1},
          .fillOffset = {0, 0.5},
          .stroke = play::kGreyStroke,
          .body = engine::BodyType::Kinematic};
}

play::LevelParams levelParams() {
  return {
      .number = 16,
      .simulatorForceFactor = 0.025,
      .bounceLimit = 10,
      .foodStart = [](const Frame& f) { return engine::Point{0.8 * f.w - f._xDif / 2, 0.5 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.35 * f.w - f._xDif, 0.5 * f.h - f._yDif}; },
      .creatureBody = engine::BodyType::Kinematic,
      .walls =
          [](const Frame& f) {
            return std::vector<play::Wall>{
                slab(f, "upperSlab", -0.3 * f.h, -75),
                slab(f, "lowerSlab", 1.3 * f.h, 75),
                {.name = "block",
                 .width = 0.2 * f.w,
                 .height = 0.2 * f.h,
                 .place = {0.4 * f.w, 0.5 * f.h},
                 .fillScale = {0.8, 1},
                 .fillOffset = {0.2, 0},
                 .body = engine::BodyType::Kinematic},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            return std::array<engine::Point, 3>{{{p.food.x - 100, p.food.y - 50},
                                                 {p.creature.x + 50, p.creature.y - 100},
                                                 {p.creature.x - 0.05 * p.frame.h, p.creature.y - 50}}};
          },
      .bonusLabelAnchor = {1, 0.5},
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level16 : public play::LevelScene {
public:
  Level16() : LevelScene(levelParams()) { setMechanisms({&decoys_, &carousel_}); }

private:
  Decoys decoys_{*this, [](const Frame& f) { return std::array{startPoint(f), startPoint(f)}; }};
  Carousel carousel_{[this] { return decoys_.creatures(); },
                     [this] {
                       const Frame& f = frame();
                       const engine::Point start = startPoint(f);
                       return Ride{.velocity = {-0.25 * f.w, 0},
                                   .passedExit = [](const engine::DisplayObject& r) { return r.x <= 0; },
                                   // Above the frame, where it came out.
                                   .park = [h = f.h](engine::DisplayObject& r) { r.y = -h; },
                                   .startX = start.x,
                                   .startY = start.y};
                     }};
};

const bool registered = play::registerLevel<Level16>(16);

}  // namespace
}  // namespace mechanics
