// Level 7: from the top left under a pillar hanging to mid-height, to the morp at the top right; a
// platform patrols to and fro along the bottom.
#include "mechanics/patrol.hpp"
#include "play/levels.hpp"
#include "play/walls.hpp"

namespace mechanics {
namespace {

using play::Frame;
using play::Wall;

play::LevelParams levelParams() {
  return {
      .number = 7,
      .foodStart = [](const Frame& f) { return engine::Point{0.196 * f.w, 0.275 * f.h}; },
      .bulletFood = true,
      .creaturePlace = [](const Frame& f) { return engine::Point{f.w - 0.196 * f.w, 0.23 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                // At each turn half of it is off the frame.
                Patrol::block(f, {f.w, 0.9 * f.h - f._yDif}),
                play::hangingPillar(f, {f.w / 2, f.h / 2 - f._yDif}),
            };
          },
      .coinPlaces =
          [](const play::Placement& p) {
            const Wall& pillar = p.wall("hangingPillar");
            const Wall& block = p.wall("patrolBlock");
            return std::array<engine::Point, 3>{{{p.food.x + 35, p.food.y + 50},
                                                 {pillar.place.x, block.place.y - 20},
                                                 {p.creature.x - 40, p.creature.y + 50}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
      .groundOffsetY = 5,
  };
}

class Level7 : public play::LevelScene {
public:
  Level7() : LevelScene(levelParams()) { setMechanisms({&patrol_}); }

private:
  Patrol patrol_{*this};
};

const bool registered = play::registerLevel<Level7>(7);

}  // namespace
}  // namespace mechanics
