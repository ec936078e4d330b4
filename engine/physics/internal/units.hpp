#pragma once
#include <box2d/box2d.h>

#include <cmath>

#include "engine/display/transform.hpp"
#include "engine/physics/physics.hpp"

namespace engine::physics_units {

inline float toMetres(double units) { return static_cast<float>(units / Physics::kUnitsPerMetre); }
inline double toUnits(float metres) { return static_cast<double>(metres) * Physics::kUnitsPerMetre; }
inline b2Vec2 toMetres(double x, double y) { return {toMetres(x), toMetres(y)}; }
inline Point toUnits(const b2Vec2& v) { return {toUnits(v.x), toUnits(v.y)}; }

// Both sides measure angles clockwise with y down, so only the unit changes.
inline float toRadians(double degrees) { return static_cast<float>(degrees * M_PI / 180.0); }
inline double toDegrees(float radians) { return static_cast<double>(radians) * 180.0 / M_PI; }

inline bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace engine::physics_units
