#include "engine/display/internal/spans.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// An edge as a half-plane, inside where n·(p − upper) ≥ 0 for its inward normal n of unit length. Lines are followed
// from their upper end, so that two polygons sharing an edge find the same crossings.
struct Edge {
  Point upper, lower;
  double nx, ny;
  bool smooth;
  // How far outside a pixel's centre may lie while the edge still covers part of it, and how far inside for the
  // edge to cover it whole: half the pixel's extent across the edge.
  double reach;

  bool horizontal() const { return upper.y == lower.y; }
  double distance(double x, double y) const { return nx * (x - upper.x) + ny * (y - upper.y); }
  // Where the line crosses the row centre y.
  double crossing(double y) const { return upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y); }
  // Where, on the row centre y, a point lies `d` inside.
  double inside(double y, double d) const { return upper.x + (d - ny * (y - upper.y)) / nx; }
};

// The share of a pixel whose centre lies `d` inside a straight edge of unit normal (nx, ny): the pixel's square
// seen across the edge spreads its area evenly, then less towards its two far corners.
double halfPlaneCover(double d, double nx, double ny) {
  const double u = std::max(std::abs(nx), std::abs(ny)), v = std::min(std::abs(nx), std::abs(ny));
  const double t = d + (u + v) / 2;
  if (t <= 0) return 0;
  if (t >= u + v) return 1;
  if (t < v) return t * t / (2 * u * v);
  if (t > u) return 1 - (u + v - t) * (u + v - t) / (2 * u * v);
  return (t - v / 2) / u;
}

// The share of the pixel square at (x, y) inside every one of `edges`: the square cut by each in turn.
double clippedCover(const std::vector<const Edge*>& edges, int x, int y, std::vector<Point>& a, std::vector<Point>& b) {
  a.assign({{double(x), double(y)}, {x + 1.0, double(y)}, {x + 1.0, y + 1.0}, {double(x), y + 1.0}});
  for (const Edge* e : edges) {
    b.clear();
    for (std::size_t i = 0; i < a.size(); ++i) {
      const Point p = a[i], q = a[(i + 1) % a.size()];
      const double dp = e->distance(p.x, p.y), dq = e->distance(q.x, q.y);
      if (dp >= 0) b.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        b.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    std::swap(a, b);
    if (a.size() < 3) return 0;
  }
  double twice = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Point p = a[i], q = a[(i + 1) % a.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::abs(twice) / 2;
}

// The polygon's edges with their inward normals; empty if it has no area.
std::vector<Edge> edgesOf(std::span<const Point> polygon, SmoothEdges smooth) {
  double twiceArea = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    twiceArea += p.x * q.y - q.x * p.y;
  }
  if (twiceArea == 0 || !std::isfinite(twiceArea)) return {};
  const double turn = twiceArea > 0 ? 1 : -1;
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0) continue;
    const double nx = -(b.y - a.y) / length * turn, ny = (b.x - a.x) / length * turn;
    if (a.y > b.y) std::swap(a, b);
    edges.push_back({a, b, nx, ny, smooth[i], (std::abs(nx) + std::abs(ny)) / 2});
  }
  return edges;
}

// The first pixel index whose centre lies at or right of x, and the first right of x.
double centreFrom(double x) { return std::ceil(x - 0.5); }
double centreAfter(double x) { return std::floor(x - 0.5) + 1; }

}  // namespace

void forEachSpan(std::span<const Point> polygon, SmoothEdges smooth, const PixelBox& bounds,
                 const std::function<void(int y, int x0, int x1, const std::uint8_t* coverage)>& span) {
  if (polygon.size() < 3 || bounds.empty()) return;
  const std::vector<Edge> edges = edgesOf(polygon, smooth);
  if (edges.empty()) return;
  std::vector<const Edge*> smoothEdges, active;
  for (const Edge& e : edges)
    if (e.smooth) smoothEdges.push_back(&e);
  double top = polygon[0].y, bottom = polygon[0].y;
  for (const Point& p : polygon) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  // Rows that the polygon's box reaches into: a smooth edge covers nothing of a pixel outside it.
  const int y0 = std::max(bounds.y, static_cast<int>(std::floor(top)));
  const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(bottom)));
  const double left = bounds.x, right = bounds.x + bounds.w;
  std::vector<std::uint8_t> coverage;
  std::vector<Point> clipA, clipB;
  auto cover = [&](int x, int y) {
    active.clear();
    for (const Edge* e : smoothEdges) {
      const double d = e->distance(x + 0.5, y + 0.5);
      if (d <= -e->reach) return 0.0;
      if (d < e->reach) active.push_back(e);
    }
    if (active.empty()) return 1.0;
    if (active.size() == 1) return halfPlaneCover(active[0]->distance(x + 0.5, y + 0.5), active[0]->nx, active[0]->ny);
    return clippedCover(active, x, y, clipA, clipB);
  };
  auto partial = [&](int y, int x0, int x1) {
    if (x0 >= x1) return;
    coverage.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) coverage[static_cast<std::size_t>(x - x0)] = static_cast<std::uint8_t>(std::lround(cover(x, y) * 255));
    span(y, x0, x1, coverage.data());
  };
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    // The run of pixels drawn, and within it those covered whole.
    double from = left, to = right, wholeFrom = left, wholeTo = right;
    bool empty = false;
    for (const Edge& e : edges) {
      if (e.horizontal()) {
        const double d = e.distance(0, yc);
        if (e.smooth ? d <= -e.reach : (e.ny > 0 ? yc < e.upper.y : yc >= e.upper.y)) empty = true;
        if (e.smooth && d < e.reach) wholeTo = wholeFrom;
      } else if (!e.smooth) {
        const double x = centreFrom(e.crossing(yc));
        if (e.nx > 0)
          from = std::max(from, x), wholeFrom = std::max(wholeFrom, x);
        else
          to = std::min(to, x), wholeTo = std::min(wholeTo, x);
      } else if (e.nx > 0) {
        from = std::max(from, centreAfter(e.inside(yc, -e.reach)));
        wholeFrom = std::max(wholeFrom, centreFrom(e.inside(yc, e.reach)));
      } else {
        to = std::min(to, centreFrom(e.inside(yc, -e.reach)));
        wholeTo = std::min(wholeTo, centreAfter(e.inside(yc, e.reach)));
      }
    }
    if (empty || !(from < to)) continue;
    const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
    const int w0 = static_cast<int>(std::clamp(wholeFrom, from, to)), w1 = static_cast<int>(std::clamp(wholeTo, from, to));
    if (w0 >= w1) {
      partial(y, x0, x1);
      continue;
    }
    partial(y, x0, w0);
    span(y, w0, w1, nullptr);
    partial(y, w1, x1);
  }
}

}  // namespace engine
