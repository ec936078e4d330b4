// Level 10: from high on the left, above a shelf, to the morp riding a conveyor of three blocks along the
// bottom, in the gap between two of them; a food that falls through another gap is lost.
#include <string>

#include "mechanics/movers.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

double conveyorSpeed(const Frame& f) { return 0.18 * f.w; }

// One of the three blocks, by its bottom-left corner on the frame's bottom edge.
Wall conveyorBlock(const Frame& f, int number, double left) {
  const double width = 0.2 * f.w, height = 0.2 * f.h;
  const play::AspectFactors a = play::aspectFactors(width, height);
  return {.name = "conveyorBlock" + std::to_string(number),
          .width = width,
          .height = height,
          .anchor = {0, 1},
          .place = {left, f.h},
          .fill = "square.png",
          .fillScale = {0.5 * a.scaleFactorX, 0.5 * a.scaleFactorY},
          .fillOffset = {0, 0.1},
          .stroke = std::nullopt,
          .body = engine::BodyType::Kinematic};
}

play::LevelParams levelParams() {
  return {
      .number = 10,
      .foodStart = [](const Frame& f) { return engine::Point{0.12 * f.w, 0.16 * f.h}; },
      .bulletFood = true,
      .creaturePlace = [](const Frame& f) { return engine::Point{0.5 * f.w, 0.9 * f.h - f._yDif}; },
      .creatureBody = engine::BodyType::Kinematic,
      .walls =
          [](const Frame& f) {
            const double shelfWidth = 0.25 * f.w, shelfHeight = 0.08 * f.h;
            const play::AspectFactors a = play::aspectFactors(shelfWidth, shelfHeight);
            return std::vector<Wall>{
                conveyorBlock(f, 1, -0.2 * f.w),
                conveyorBlock(f, 2, 0.2 * f.w),
                conveyorBlock(f, 3, 0.6 * f.w),
                // Kinematic, and never given a velocity.
                {.name = "shelf",
                 .width = shelfWidth,
                 .height = shelfHeight,
                 .place = {0.125 * f.w, 0.3 * f.h},
                 .fillScale = {0.5 * a.scaleFactorX, 0.5 * a.scaleFactorY},
                 .fillOffset = {0, 0.1},
                 .body = engine::BodyType::Kinematic},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{{{0.12 * f.w + 100, 0.1 * f.h},
                                                 {0.5 * f.w - 50, 0.5 * f.h},
                                                 {p.creature.x - 0.05 * f.h, p.creature.y - 0.1 * f.h}}};
          },
      .bonusLabelAnchor = {0, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x + 25, food.y}; },
  };
}

class Level10 : public play::LevelScene {
public:
  Level10() : LevelScene(levelParams()) {}

protected:
  void start() override {
    const double speed = conveyorSpeed(frame());
    setVelocity(creature(), speed, 0);
    setVelocity(coin(3).get(), speed, 0);
    for (int n = 1; n <= 3; ++n) setVelocity(block(n), speed, 0);
  }

  // A lap is three times the blocks' spacing, so they keep it; the morp and coin3 come back in the gap
  // left of the third block.
  void eachFrame() override {
    const Frame& f = frame();
    for (int n = 1; n <= 3; ++n) wrapAtHigh(block(n), Axis::X, f.w, -0.2 * f.w);
    wrapBeside(creature(), block(3), Axis::X, f.w, -0.1 * f.w);
    wrapBeside(coin(3).get(), block(3), Axis::X, f.w, -0.1 * f.w);
  }

  double ringFadeOutMs() const override { return 200; }
  // coin3 rides with the morp.
  engine::BodyType coinBody(int number) const override {
    return number == 3 ? engine::BodyType::Kinematic : engine::BodyType::Static;
  }

private:
  engine::Rect* block(int number) const { return wall("conveyorBlock" + std::to_string(number)).get(); }
};

const bool registered = play::registerLevel<Level10>(10);

}  // namespace
}  // namespace mechanics
