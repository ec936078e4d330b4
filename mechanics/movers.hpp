#pragma once
#include "engine/display/display_object.hpp"

// The moving parts of a level: kinematic bodies that move by the velocity they are given alone (no gravity,
// never pushed), kept in their bounds by the level's per-frame steps. A mover's reference point is its
// anchor: its x and y. Speeds are in content units per second. Every step does nothing to a mover that is
// gone.
namespace mechanics {

enum class Axis { X, Y };

void setVelocity(const engine::DisplayObject* mover, double vx, double vy);

// Turn: once the reference point is at or past the bound, the velocity along the axis is set to `speed`
// pointing back inside. Set, never negated: a mover still past its bound on the next frame gets the same
// inward velocity again, so it never jitters there.
void turnAtLow(const engine::DisplayObject* mover, Axis axis, double bound, double speed);
void turnAtHigh(const engine::DisplayObject* mover, Axis axis, double bound, double speed);

// Wrap: once the reference point is at or past the far bound, the mover is put at the re-entry place on
// the near side and keeps its velocity (the overshoot is dropped).
void wrapAtHigh(engine::DisplayObject* mover, Axis axis, double bound, double reentry);

// Follow: the follower is placed from its mover, at the mover's coordinate plus an offset along the axis.
void follow(engine::DisplayObject* follower, const engine::DisplayObject* mover, Axis axis, double offset);
// Follow for a rider that moves by its own velocity: once it is at or past the far bound it is put back
// beside its mover, at the mover's coordinate plus the offset, and keeps its velocity.
void wrapBeside(engine::DisplayObject* follower, const engine::DisplayObject* mover, Axis axis, double bound,
                double offset);

}  // namespace mechanics
