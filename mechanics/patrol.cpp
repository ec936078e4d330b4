/*
 * Plans a kinematic wall and drives it sideways by velocity, with the shared mover steps turning
 * it at the frame's edges.
 */
#include "mechanics/patrol.hpp"

#include "mechanics/movers.hpp"

namespace mechanics::patrol {
namespace {

// Proportional to the width, so a crossing takes equally long in every frame: about 348 units per
// second at w = 1425.
double speed(const play::Frame& f) { return 0.24414 * f.w; }

}  // namespace

play::Wall block(const play::Frame& f, engine::Point place) {
  return {.name = "patrolBlock",
          .width = 0.2 * f.w,
          .height = 0.5 * f.h,
          .anchor = {0.5, 0},
          .place = place,
          .fill = "square.png",
          .fillScale = {0.2, 0.2},
          .stroke = std::nullopt,
          .body = engine::BodyType::Kinematic};
}

void start(const engine::DisplayObject* block, const play::Frame& f) { setVelocity(block, -speed(f), 0); }

void step(const engine::DisplayObject* block, const play::Frame& f) {
  turnAtHigh(block, Axis::X, f.w, speed(f));
  turnAtLow(block, Axis::X, 0, speed(f));
}

}  // namespace mechanics::patrol
