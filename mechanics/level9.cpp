// Level 9: from the left, over a strip along the bottom, to the morp that rides beside a bar hanging from
// the top as it goes to and fro between the middle and the right edge.
#include "mechanics/movers.hpp"
#include "play/levels.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

// A crossing from the right edge to the middle takes about 2.05 s.
double barSpeed(const Frame& f) { return 0.24414 * f.w; }

play::LevelParams levelParams() {
  return {
      .number = 9,
      .foodStart = [](const Frame& f) { return engine::Point{0.25 * f.w, 0.35 * f.h}; },
      .bulletFood = true,
      .creaturePlace = [](const Frame& f) { return engine::Point{0.804 * f.w, 0.195 * f.h}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "floorStrip",
                 .width = f.w,
                 .height = 0.05 * f.h,
                 .anchor = {0, 1},
                 .place = {0, f.h - f._yDif},
                 .fillScale = {0.1, 3}},
                // Hung by the middle of its top side: its x is its centre line.
                {.name = "wall3",
                 .width = 0.05 * f.w,
                 .height = 0.3 * f.h,
                 .anchor = {0.5, 0},
                 .place = {f.w, 0},
                 .fill = "square.png",
                 .fillScale = {1.5, 0.5},
                 .fillOffset = {0, 0.5},
                 .stroke = engine::Color{0, 0, 0, 1},
                 .body = engine::BodyType::Kinematic},
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            const Wall& bar = p.wall("wall3");
            return std::array<engine::Point, 3>{{{p.food.x + 150, p.food.y + 200},
                                                 {f.w / 1.35 - f._xDif, bar.place.y + bar.height + 20},
                                                 {p.creature.x - 0.05 * f.h, p.creature.y + 40}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
  };
}

class Level9 : public play::LevelScene {
public:
  Level9() : LevelScene(levelParams()) {}

protected:
  void start() override { setVelocity(bar(), -barSpeed(frame()), 0); }

  // The riders are placed, not driven: each frame they jump beside the bar, after its turns.
  void eachFrame() override {
    const Frame& f = frame();
    const double speed = barSpeed(f);
    turnAtLow(bar(), Axis::X, 0.5 * f.w, speed);
    turnAtHigh(bar(), Axis::X, f.w, speed);
    follow(creature(), bar(), Axis::X, 0.15 * f.w);
    follow(coin(3).get(), bar(), Axis::X, 0.11 * f.w);
  }

private:
  engine::Rect* bar() const { return wall("wall3").get(); }
};

const bool registered = play::registerLevel<Level9>(9);

}  // namespace
}  // namespace mechanics
