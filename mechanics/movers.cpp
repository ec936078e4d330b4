/*
 * Keeps bodies within bounds by overwriting their velocity in the physics engine or their x or y
 * directly. The turn, wrap and follow steps hold no state: each call compares or copies the
 * present coordinate, so the bounds hold only while a caller runs them every frame.
 */
#include "mechanics/movers.hpp"

#include "engine/platform/runtime.hpp"

namespace mechanics {
namespace {

double along(const engine::DisplayObject& o, Axis axis) { return axis == Axis::X ? o.x : o.y; }

// The velocity along one axis set, the other kept.
void setAlong(const engine::DisplayObject& mover, Axis axis, double v) {
  // The engine sets both components at once, so the present velocity is read first; otherwise a
  // turn in x would stop the motion in y.
  auto& physics = engine::runtime().physics();
  const engine::Point now = physics.linearVelocity(&mover);
  if (axis == Axis::X)
    physics.setLinearVelocity(&mover, v, now.y);
  else
    physics.setLinearVelocity(&mover, now.x, v);
}

}  // namespace

void setVelocity(const engine::DisplayObject* mover, double vx, double vy) {
  if (mover) engine::runtime().physics().setLinearVelocity(mover, vx, vy);
}

void turnAtLow(const engine::DisplayObject* mover, Axis axis, double bound, double speed) {
  if (mover && along(*mover, axis) <= bound) setAlong(*mover, axis, speed);
}

void turnAtHigh(const engine::DisplayObject* mover, Axis axis, double bound, double speed) {
  if (mover && along(*mover, axis) >= bound) setAlong(*mover, axis, -speed);
}

void wrapAtHigh(engine::DisplayObject* mover, Axis axis, double bound, double reentry) {
  if (!mover || along(*mover, axis) < bound) return;
  (axis == Axis::X ? mover->x : mover->y) = reentry;
}

void follow(engine::DisplayObject* follower, const engine::DisplayObject* mover, Axis axis, double offset) {
  if (!follower || !mover) return;
  (axis == Axis::X ? follower->x : follower->y) = along(*mover, axis) + offset;
}

void wrapBeside(engine::DisplayObject* follower, const engine::DisplayObject* mover, Axis axis, double bound,
                double offset) {
  if (!mover) return;
  // The mover is read here, before wrapAtHigh can check anything, hence the separate null test
  // above.
  wrapAtHigh(follower, axis, bound, along(*mover, axis) + offset);
}

}  // namespace mechanics
