#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "play/level_scene.hpp"
#include "play/mechanism.hpp"

namespace mechanics {

// The two decoy creatures, finishSquare ("buzzer1") and finishTri ("buzzer2"), drawn from their own sheet
// at its frame size. Touching one makes it buzz and eat, and that is all: it pays nothing, costs nothing,
// and the food flies on without its trail until the floor, the bounce limit or the morp ends the attempt.
// Each hit runs a timeline of its own on its decoy: "A2" at once, "A3" 1000 ms later, "A1" at 3000 ms.
class Decoys : public play::Mechanism {
public:
  enum Decoy { Square, Tri };

  struct Hooks {
    std::function<void(engine::Sprite& decoy)> beforeHit;  // at the contact, before the decoy's reaction
    std::function<void(engine::Sprite& decoy)> idleAgain;  // 3000 ms after a hit, once "A1" plays again
  };
  // Where finishSquare and finishTri stand when they are made.
  using Places = std::function<std::array<engine::Point, 2>(const play::Frame&)>;

  Decoys(play::LevelScene& level, Places places, Hooks hooks = {});

  // Both made right after the morp, playing "A1", their bodies added right after the morp's.
  void made(play::Piece piece, engine::Group& view) override;
  // A "began" contact with buzzer1 or buzzer2 is a hit on it.
  void contact(const engine::Contact& contact) override;
  // No step of a decoy runs once the level is left.
  void clean() override;
  void remove() override;

  // The morp, finishSquare and finishTri, in that order.
  std::array<engine::Handle<engine::DisplayObject>, 3> creatures() const;

private:
  // A kinematic sensor box the size of the decoy as drawn.
  static engine::BodyOptions body();
  void hit(Decoy decoy);
  void schedule(double ms, std::function<void()> step);

  play::LevelScene& level_;
  Places places_;
  Hooks hooks_;
  std::array<engine::Handle<engine::Sprite>, 2> sprites_;
  std::vector<engine::TimerId> pending_;
};

}  // namespace mechanics
