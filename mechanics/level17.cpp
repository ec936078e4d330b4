// Level 17: a wall rises from below the frame between the food and the morp, and from the bottom again
// after every lost life, so the shot has to go before the way closes.
#include "engine/platform/runtime.hpp"
#include "play/levels.hpp"
#include "shell/sfx.hpp"

namespace mechanics {
namespace {

// Twice the frame's height, at one speed: the top reaches the top of the frame half way.
constexpr double kRiseMs = 7500;

play::LevelParams levelParams() {
  using play::Frame;
  using play::Wall;
  return {
      .number = 17,
      .variant = play::Variant::Newer,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.2 * f.w - f._xDif / 2, 0.65 * f.h - f._yDif}; },
      .creaturePlace =
          [](const Frame& f) {
            return engine::Point{f.w - 0.196 * f.w - f._xDif, 0.8 * f.h - f._yDif};
          },
      .walls =
          [](const Frame& f) {
            // Its top on the frame's bottom: out of sight until it rises.
            return std::vector<Wall>{{.name = "bounceWall",
                                      .width = 0.2 * f.w,
                                      .height = 2 * f.h,
                                      .anchor = {0, 0},
                                      .place = {0.37 * f.w - f._xDif / 2, f.h},
                                      .fillScale = {1, 0.2},
                                      .fillOffset = {0.5, 0}}};
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            const Wall& wall = p.wall("bounceWall");
            return std::array<engine::Point, 3>{{{wall.place.x - 75, 0.15 * f.h},
                                                 {wall.place.x + wall.width + 100, 0.15 * f.h},
                                                 {p.creature.x - 0.01 * f.w, p.creature.y - 0.1 * f.h}}};
          },
      .coinOrder = {1, 3, 2},
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y - 0.1 * f.h}; },
  };
}

class Level17 : public play::LevelScene {
public:
  Level17() : LevelScene(levelParams()) {}

protected:
  // A roll of its own: the label made by the roll of create shows, and a first win doubles, only on a seven.
  void newVisit() override { rollBonus(); }

  void riseWall() override {
    rise_ = tween(wall("bounceWall"), {{engine::Prop::Y, -frame().h}}, over(kRiseMs));
  }

  void attemptSound() override { sfx::playEffect(sfx::effects().growSound); }
  double foodFadeInMs() const override { return 500; }

  // From the bottom again, whether the last rise still runs or has closed the way.
  void lostLife() override {
    engine::core().tweens.cancel(rise_);
    if (auto* bounceWall = wall("bounceWall").get()) bounceWall->y = frame().h;
    riseWall();
    playGrowThenFoodSound();
  }

private:
  engine::TweenId rise_;
};

const bool registered = play::registerLevel<Level17>(17);

}  // namespace
}  // namespace mechanics
