// Level 8: from the upper right, over a block standing out of the right edge, down to the morp beneath it;
// a paddle climbs and falls along the left edge.
#include "mechanics/movers.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

// A climb from the bottom to the top takes about 3.07 s.
double paddleSpeed(const Frame& f) { return 0.32552 * f.h; }

play::LevelParams levelParams() {
  return {
      .number = 8,
      .foodStart = [](const Frame& f) { return engine::Point{0.78 * f.w - f._xDif / 2, 0.25 * f.h - f._yDif}; },
      .bulletFood = true,
      .creaturePlace = [](const Frame& f) { return engine::Point{0.804 * f.w - f._xDif / 2, 0.8 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "shelf",
                 .width = 0.2 * f.w,
                 .height = 0.5 * f.h,
                 .place = {0.9 * f.w - f._xDif / 2, 0.5 * f.h - f._yDif},
                 .rotation = 90,
                 .fillScale = {0.7, 0.4},
                 .fillOffset = {0, 0.5}},
                // Placed by the middle of its left side: its y is its vertical centre, half below the frame.
                {.name = "wall3",
                 .width = 0.05 * f.w,
                 .height = 0.3 * f.h,
                 .anchor = {0, 0.5},
                 .place = {0, f.h},
                 .fill = "square.png",
                 .fillScale = {1.5, 0.5},
                 .fillOffset = {0.6, 0.5},
                 .stroke = engine::Color{0, 0, 0, 1},
                 .body = engine::BodyType::Kinematic},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const engine::Point coin1{p.food.x - 100, p.food.y + 10};
            return std::array<engine::Point, 3>{
                {coin1, {0.35 * p.frame.w, coin1.y + 40}, {p.creature.x - 100, p.creature.y - 40}}};
          },
      .bonusLabelAnchor = {1, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x - 25, food.y}; },
  };
}

class Level8 : public play::LevelScene {
public:
  Level8() : LevelScene(levelParams()) {}

protected:
  void start() override { setVelocity(paddle(), 0, -paddleSpeed(frame())); }

  // The paddle is still in the lowest part of its travel once the level is shown: it gets its rising
  // velocity once more.
  void shown() override {
    const double speed = paddleSpeed(frame());
    turnAtLow(paddle(), Axis::Y, 0, speed);
    turnAtHigh(paddle(), Axis::Y, 0.7 * frame().h, speed);
  }

  void eachFrame() override {
    const double speed = paddleSpeed(frame());
    turnAtLow(paddle(), Axis::Y, 0, speed);
    turnAtHigh(paddle(), Axis::Y, frame().h, speed);
  }

private:
  engine::Rect* paddle() const { return wall("wall3").get(); }
};

const bool registered = play::registerLevel<Level8>(8);

}  // namespace
}  // namespace mechanics
