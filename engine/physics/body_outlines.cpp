#include <optional>
#include <cmath>
#include <vector>

#include "engine/display/renderer.hpp"
#include "engine/physics/internal/physics_impl.hpp"
#include "engine/physics/internal/units.hpp"

namespace engine {

using namespace physics_units;

namespace {

constexpr int kCircleSegments = 24;
constexpr double kOutlineWidth = 1.5;  // content units

// Later tests override earlier ones, and the sensor tint is applied last to whichever colour was
// chosen. A dynamic sensor's red goes from 0.9 to 0.9 * 0.7 + 0.3 = 0.93.
Color colourOf(const b2Body& body, const b2Fixture& fixture) {
  Color c{0.9, 0.6, 0.6, 1};  // dynamic
  if (body.GetType() == b2_staticBody) c = {0.5, 0.9, 0.5, 1};
  if (body.GetType() == b2_kinematicBody) c = {0.5, 0.6, 0.95, 1};
  if (!body.IsAwake() && body.GetType() == b2_dynamicBody) c = {0.6, 0.6, 0.6, 1};
  if (fixture.IsSensor()) c = {c.r * 0.7 + 0.3, c.g * 0.7 + 0.3, c.b * 0.7 + 0.3, 1};
  return c;
}

// The fixture's corners in content units; a circle's first corner lies on its angle, and a spoke from its
// centre shows it turning.
struct Outline {
  std::vector<Point> corners;
  std::optional<Point> spokeFrom;
};

Outline outline(const b2Body& body, const b2Fixture& fixture) {
  Outline o;
  auto& pts = o.corners;
  if (fixture.GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(fixture.GetShape());
    const b2Vec2 centre = body.GetWorldPoint(circle->m_p);
    o.spokeFrom = toUnits(centre);
    for (int i = 0; i < kCircleSegments; ++i) {
      // Corners are 360 / 24 = 15 degrees apart, starting at the body's own angle, so the first
      // one turns with the body.
      const float a = body.GetAngle() + static_cast<float>(2 * M_PI * i / kCircleSegments);
      pts.push_back(toUnits(centre + circle->m_radius * b2Vec2(std::cos(a), std::sin(a))));
    }
  } else if (fixture.GetType() == b2Shape::e_polygon) {
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture.GetShape());
    for (int i = 0; i < polygon->m_count; ++i) pts.push_back(toUnits(body.GetWorldPoint(polygon->m_vertices[i])));
  }
  return o;
}

}  // namespace

void Physics::drawBodies(Renderer& r, const Affine& contentToPixels) const {
  if (impl_->drawMode == PhysicsDrawMode::Normal) return;
  // Over the images the shapes stay see-through; on their own they are filled.
  const double fillAlpha = impl_->drawMode == PhysicsDrawMode::Hybrid ? 0.25 : 0.6;
  for (const auto& record : impl_->bodies) {
    if (!record->isLive()) continue;
    const b2Body& body = *record->body;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
      const Outline o = outline(body, *f);
      const std::vector<Point>& pts = o.corners;
      // Shapes other than circles and polygons give no corners, and front() and back() need at
      // least one.
      if (pts.empty()) continue;
      Color c = colourOf(body, *f);
      // Closes the outline, since the loop below joins just neighbouring corners.
      r.drawSegment(contentToPixels, pts.back(), pts.front(), kOutlineWidth, c);
      for (std::size_t i = 1; i < pts.size(); ++i) r.drawSegment(contentToPixels, pts[i - 1], pts[i], kOutlineWidth, c);
      if (o.spokeFrom) r.drawSegment(contentToPixels, *o.spokeFrom, pts.front(), kOutlineWidth, c);
      // Lowered after the strokes, so the edges stay solid.
      c.a = fillAlpha;
      r.fillPolygon(contentToPixels, pts, c);
    }
  }
}

}  // namespace engine
