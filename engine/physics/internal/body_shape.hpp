#pragma once
#include <box2d/box2d.h>

#include <optional>
#include <variant>

#include "engine/display/display_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

using BodyShape = std::variant<b2CircleShape, b2PolygonShape>;

// The fixture's shape in metres about the body's origin (the object's anchor point); none for an outline
// Box2D cannot take (it would assert): too small, not a polygon, or more corners than it allows.
std::optional<BodyShape> makeBodyShape(const DisplayObject& object, const BodyOptions& options);

}  // namespace engine
