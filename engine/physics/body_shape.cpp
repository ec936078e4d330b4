#include "engine/physics/internal/body_shape.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/internal/units.hpp"

namespace engine {

using namespace physics_units;

namespace {

// Well above Box2D's own limit (FLT_EPSILON), so its mass computation in floats never meets a zero area.
constexpr double kMinAreaSquareMetres = 1e-4;

double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Box2D merges corners closer than this; do it first so the hull below is the one it will build.
std::vector<b2Vec2> welded(const std::vector<Point>& outline) {
  constexpr float kWeld = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> out;
  for (const Point& p : outline) {
    if (!finite(p.x, p.y)) return {};
    const b2Vec2 v = toMetres(p.x, p.y);
    const bool unique =
        std::none_of(out.begin(), out.end(), [&](const b2Vec2& o) { return b2DistanceSquared(v, o) < kWeld * kWeld; });
    if (unique) out.push_back(v);
  }
  return out;
}

// Andrew's monotone chain, counter-clockwise in Box2D's sense, without collinear corners.
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> pts) {
  if (pts.size() < 3) return {};
  std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  return hull;
}

double area(const std::vector<b2Vec2>& hull) {
  double twice = 0;
  for (std::size_t i = 1; i + 1 < hull.size(); ++i) twice += cross(hull[0], hull[i], hull[i + 1]);
  return twice / 2;
}

std::optional<BodyShape> polygon(const std::vector<Point>& outline) {
  const std::vector<b2Vec2> hull = convexHull(welded(outline));
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || area(hull) < kMinAreaSquareMetres) return std::nullopt;
  b2PolygonShape shape;
  shape.Set(hull.data(), static_cast<int32>(hull.size()));
  return shape;
}

// The drawn rectangle, scale included; its centre sits away from the anchor unless the anchor is the centre.
std::optional<BodyShape> box(const DisplayObject& object) {
  const double w = object.width() * object.xScale, h = object.height() * object.yScale;
  const double halfW = std::abs(toMetres(w / 2)), halfH = std::abs(toMetres(h / 2));
  if (!finite(w, h) || 4 * halfW * halfH < kMinAreaSquareMetres) return std::nullopt;
  const b2Vec2 centre = toMetres((0.5 - object.anchorX) * w, (0.5 - object.anchorY) * h);
  if (!finite(centre.x, centre.y)) return std::nullopt;
  b2PolygonShape shape;
  shape.SetAsBox(static_cast<float>(halfW), static_cast<float>(halfH), centre, 0);
  return shape;
}

}  // namespace

std::optional<BodyShape> makeBodyShape(const DisplayObject& object, const BodyOptions& options) {
  if (options.radius) {
    if (!(*options.radius > 0) || !std::isfinite(*options.radius)) return std::nullopt;
    b2CircleShape circle;
    circle.m_radius = toMetres(*options.radius);
    return circle;
  }
  if (!options.shape.empty()) return polygon(options.shape);
  return box(object);
}

}  // namespace engine
