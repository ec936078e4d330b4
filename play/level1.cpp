// Level 1: a lob over a wall that rises between the food and the morp as the level starts.
#include "play/levels.hpp"
#include "shell/device.hpp"

namespace play {
namespace {

LevelParams levelParams() {
  return {
      .number = 1,
      .variant = Variant::Newer,
      .foodStart = [](const Frame& f) { return engine::Point{0.2 * f.w, 0.75 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{f.w - 0.275 * f.w, 0.8 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            const double width = 0.2 * f.w, height = 0.5 * f.h;
            const AspectFactors a = aspectFactors(width, height);
            // It starts below the visible bottom; onStart raises it.
            return std::vector<Wall>{{.name = "bounceWall",
                                      .width = width,
                                      .height = height,
                                      .anchor = {0, 0},
                                      .place = {0.37 * f.w, f.h - f._yDif},
                                      .fillScale = {0.5 * a.scaleFactorX, 0.5 * a.scaleFactorY},
                                      .fillOffset = {0.5, 0}}};
          },
      // The wall is made over the food and the ring.
      .layout = {Piece::Creature, Piece::FloorSensor, Piece::Food, Piece::TargetRing, Piece::Walls, Piece::Coins,
                 Piece::Ground, Piece::Controls, Piece::LevelLabel, Piece::TrailGroups},
      .coinPlaces =
          [](const Placement& p) {
            const Frame& f = p.frame;
            const Wall& wall = p.wall("bounceWall");
            return std::array<engine::Point, 3>{{{p.food.x + 175, 0.15 * f.h},
                                                 {wall.place.x + wall.width / 1.25, 0.5 * f.h - 25},
                                                 {p.creature.x - 0.05 * f.h, p.creature.y - 100}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y - 0.1 * f.h}; },
  };
}

class Level1 : public LevelScene {
public:
  Level1() : LevelScene(levelParams()) {}

protected:
  // The morp fades in as the level starts.
  void made(Piece piece, engine::Group&) override {
    if (piece == Piece::Creature) creature()->alpha = 0;
  }
  void riseWall() override { tween(wall("bounceWall"), {{engine::Prop::Y, 0.5 * frame().h}}, over(550)); }

  bool isIpad() const override { return device::profile().is_iPad; }
  engine::Point pauseButtonPlace() const override {
    const Frame& f = frame();
    return {f.w - 100 - f._xDif * f.uiScale * f.uiScale, 0.96 * f.h - f._yDif};
  }
  engine::Point livesTextAnchor() const override { return {0, 0.5}; }
};

// The initialiser is run for its effect of entering the level under its number, the same as in the
// params.
const bool registered = registerLevel<Level1>(1);

}  // namespace
}  // namespace play
