// Level 12: the morp is hidden in a nook at mid-screen under a ledge that rests on a pillar; the food starts
// low on the right. A touch of the block in the lower left corner slides the ledge and the pillar out of the
// frame to the right and back, opening the nook for a moment.
#include <string>

#include "mechanics/hidden_morp.hpp"
#include "play/levels.hpp"
#include "shell/sfx.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

constexpr const char* kCornerBlock = "bounce-wall-esquina";

play::LevelParams levelParams() {
  return {
      .number = 12,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.8 * f.w, 0.75 * f.h - f._yDif}; },
      // The nook keeps its place in the frame on a shorter screen.
      .creaturePlace = [](const Frame& f) { return engine::Point{0.49 * f.w, 0.58 * f.h}; },
      .walls =
          [](const Frame& f) {
            // The ledge's right end rests on the pillar's top: both tops at 0.4h, both right sides at 0.6w + 0.08h.
            return std::vector<Wall>{
                {.name = "pillar",
                 .width = 0.08 * f.h,
                 .height = 0.6 * f.h,
                 .anchor = {0, 1},
                 .place = {0.6 * f.w, f.h},
                 .fillScale = {1.5, 0.2},
                 .body = engine::BodyType::Kinematic},
                {.name = "ledge",
                 .width = 0.2 * f.w,
                 .height = 0.08 * f.h,
                 .place = {0.5 * f.w + 0.08 * f.h, 0.44 * f.h},
                 .fillScale = {0.3, 1.5},
                 .fillOffset = {0, 0.5},
                 .body = engine::BodyType::Kinematic},
                {.name = "cornerBlock",
                 .width = 0.5 * f.h,
                 .height = 1.1 * f.h,
                 .place = {0, 0.79 * f.h},
                 .rotation = -45,
                 .fill = "wall2.png",
                 .fillScale = {0.4, 0.2},
                 .stroke = play::kGreyStroke,
                 .myName = kCornerBlock,
                 .body = engine::BodyType::Kinematic},
            };
          },
      .wallBodyOrder = {"ledge", "pillar", "cornerBlock"},
      // Placed once from the walls' homes: the coins stay while the walls slide. The 0.1h is the morp's size
      // before the interface scale.
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{{{0.2 * f.w - 70, 0.62 * f.h},
                                                 {p.wall("ledge").place.x + 0.2 * f.w, 0.5 * f.h},
                                                 {p.creature.x - 0.1 * f.h, p.creature.y - 15}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y - 0.1 * f.h}; },
  };
}

class Level12 : public play::LevelScene {
public:
  Level12() : LevelScene(levelParams()) { setMechanisms({&morp_}); }

protected:
  // A touch of the corner block slides the walls before it counts as a bounce.
  void contact(const engine::Contact& contact) override {
    if (contact.phase == engine::ContactPhase::Began && names(contact, kCornerBlock)) cornerSlide();
  }
  // The corner block counts as a bounce as well.
  bool isCountedWall(const engine::Contact& contact) const override {
    return LevelScene::isCountedWall(contact) || names(contact, kCornerBlock);
  }

  void made(play::Piece piece, engine::Group&) override {
    if (piece == play::Piece::Walls) {
      _xStartWall2 = wall("ledge")->x;
      _xStartWall3 = wall("pillar")->x;
    }
  }

private:
  // Out past the right edge and home again, each way in `ms`. A slide under way is left to run: each
  // outward tween brings its own return, so the last tween to end on a wall takes it home.
  void slideOutAndBack(const std::string& wallName, double home, double ms) {
    const engine::Handle<engine::Rect> moving = wall(wallName);
    tween(moving, {{engine::Prop::X, 1.5 * frame().w}},
          over(ms, [this, moving, home, ms] { tween(moving, {{engine::Prop::X, home}}, over(ms)); }));
  }

  void cornerSlide() {
    slideOutAndBack("ledge", _xStartWall2, 1500);
    slideOutAndBack("pillar", _xStartWall3, 1000);
    sfx::playEffect(sfx::effects().growSound);
  }

  HiddenMorp morp_{
      *this, {.place = [](const Frame& f) { return engine::Point{205 - 0.01 * f._xDif, 0.97 * f.h - f._yDif}; }}};
  double _xStartWall2 = 0, _xStartWall3 = 0;  // the homes of the ledge and the pillar
};

const bool registered = play::registerLevel<Level12>(12);

}  // namespace
}  // namespace mechanics
