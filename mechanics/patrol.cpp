#include "mechanics/patrol.hpp"

#include "mechanics/movers.hpp"

namespace mechanics {
namespace {

// Proportional to the width, so a crossing takes equally long in every frame: about 348 units per
// second at w = 1425.
double speed(const play::Frame& f) { return 0.24414 * f.w; }

}  // namespace

play::Wall Patrol::block(const play::Frame& f, engine::Point place) {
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

engine::DisplayObject* Patrol::patrolBlock() const { return level_.wall("patrolBlock").get(); }

void Patrol::start() { setVelocity(patrolBlock(), -speed(level_.frame()), 0); }

void Patrol::eachFrame() {
  const play::Frame& f = level_.frame();
  turnAtHigh(patrolBlock(), Axis::X, f.w, speed(f));
  turnAtLow(patrolBlock(), Axis::X, 0, speed(f));
}

}  // namespace mechanics
