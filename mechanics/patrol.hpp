#pragma once
#include "play/level_params.hpp"
#include "play/level_scene.hpp"
#include "play/mechanism.hpp"

namespace mechanics {

// A block that patrols to and fro along the bottom of the frame, its reference point the middle of its top
// edge, between x = 0 and x = w; a pass from one edge to the other takes about 4.1 s. It starts leftwards.
class Patrol : public play::Mechanism {
public:
  explicit Patrol(const play::LevelScene& level) : level_(level) {}

  // The block's plan, "patrolBlock", its top-centre at `place`.
  static play::Wall block(const play::Frame& f, engine::Point place);

  void start() override;
  // Turns at the right edge, then at the left.
  void eachFrame() override;

private:
  engine::DisplayObject* patrolBlock() const;

  const play::LevelScene& level_;
};

}  // namespace mechanics
