#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene.hpp"
#include "play/layout.hpp"

namespace mechanics {

// The two decoy creatures, finishSquare ("buzzer1") and finishTri ("buzzer2"), drawn from their own sheet
// at its frame size. Touching one makes it buzz and eat, and that is all: it pays nothing, costs nothing,
// and the food flies on without its trail until the floor, the bounce limit or the morp ends the attempt.
// Each hit runs a timeline of its own on its decoy: "A2" at once, "A3" 1000 ms later, "A1" at 3000 ms.
class Decoys {
public:
  enum Decoy { Square, Tri };

  struct Hooks {
    std::function<void(engine::Sprite& decoy)> beforeHit;  // at the contact, before the decoy's reaction
    std::function<void(engine::Sprite& decoy)> idleAgain;  // 3000 ms after a hit, once "A1" plays again
  };

  // The steps' delays belong to `scene`; `stopTrailDots` ends the dots of the flight.
  Decoys(engine::Scene& scene, std::function<void()> stopTrailDots, Hooks hooks = {});

  // Both made into the view, playing "A1", at their centres.
  void make(engine::Group& view, const play::Frame& f, engine::Point square, engine::Point tri);
  const engine::Handle<engine::Sprite>& sprite(Decoy decoy) const { return sprites_[decoy]; }
  const std::array<engine::Handle<engine::Sprite>, 2>& sprites() const { return sprites_; }
  // A kinematic sensor box the size of the decoy as drawn.
  static engine::BodyOptions body();

  // "buzzer1" or "buzzer2".
  static const char* myName(Decoy decoy);
  // A hit on the decoy, at a "began" contact with the food.
  void hit(Decoy decoy);
  // The level's clean-up: no step of a decoy runs once the level is left.
  void cancelSteps();
  void remove();

private:
  void schedule(double ms, std::function<void()> step);

  engine::Scene& scene_;
  std::function<void()> stopTrailDots_;
  Hooks hooks_;
  std::array<engine::Handle<engine::Sprite>, 2> sprites_;
  std::vector<engine::TimerId> pending_;
};

}  // namespace mechanics
