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
  double slope, across;  // x per row along the line, and per unit of distance from it (not for a horizontal edge)
  // Between two smooth edges: the shape's smooth outline follows it only between its ends (next to a hard edge, the
  // line goes on past it).
  bool bounded;

  bool horizontal() const { return upper.y == lower.y; }
  double distance(double x, double y) const { return nx * (x - upper.x) + ny * (y - upper.y); }
  // Where the line crosses the row centre y.
  double crossing(double y) const { return upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y); }
  // Where, on the row centre y, a point lies `d` inside.
  double inside(double y, double d) const { return upper.x + (y - upper.y) * slope + d * across; }
  // Whether it runs through the pixel square at (x, y), given that its line does.
  bool meets(int x, int y) const {
    return upper.y < y + 1 && lower.y > y && std::min(upper.x, lower.x) < x + 1 && std::max(upper.x, lower.x) > x;
  }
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

// The share of the pixel square at (x, y) inside every one of `edges`: the square cut by each in turn, in `a` and
// `b` (each cut adds a corner at most).
double clippedCover(const std::vector<const Edge*>& edges, int x, int y, std::vector<Point>& a, std::vector<Point>& b) {
  a.resize(4 + edges.size());
  b.resize(a.size());
  Point* in = a.data();
  Point* out = b.data();
  in[0] = {double(x), double(y)}, in[1] = {x + 1.0, double(y)}, in[2] = {x + 1.0, y + 1.0}, in[3] = {double(x), y + 1.0};
  std::size_t n = 4;
  for (const Edge* e : edges) {
    std::size_t m = 0;
    Point p = in[n - 1];
    double dp = e->distance(p.x, p.y);
    for (std::size_t i = 0; i < n; ++i) {
      const Point q = in[i];
      const double dq = e->distance(q.x, q.y);
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        out[m++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      }
      if (dq >= 0) out[m++] = q;
      p = q, dp = dq;
    }
    std::swap(in, out);
    n = m;
    if (n < 3) return 0;
  }
  double twice = 0;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) twice += in[j].x * in[i].y - in[i].x * in[j].y;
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
  const std::size_t n = polygon.size();
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < n; ++i) {
    Point a = polygon[i], b = polygon[(i + 1) % n];
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    if (length == 0) continue;
    const double nx = -(b.y - a.y) / length * turn, ny = (b.x - a.x) / length * turn;
    if (a.y > b.y) std::swap(a, b);
    const bool flat = a.y == b.y;
    edges.push_back({a, b, nx, ny, smooth[i], (std::abs(nx) + std::abs(ny)) / 2, flat ? 0 : -ny / nx, flat ? 0 : 1 / nx,
                     smooth[(i + n - 1) % n] && smooth[(i + 1) % n]});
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
  std::vector<const Edge*> smoothEdges, reaching, active;
  for (const Edge& e : edges)
    if (e.smooth) smoothEdges.push_back(&e);
  double top = polygon[0].y, bottom = polygon[0].y;
  for (const Point& p : polygon) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  // The rows of the polygon's box and one more on each side: past a corner where a hard edge meets a smooth one, the
  // smooth one's line may go on into them.
  const int y0 = std::max(bounds.y, static_cast<int>(std::floor(top)) - 1);
  const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(bottom)) + 1);
  const double left = bounds.x, right = bounds.x + bounds.w;
  std::vector<std::uint8_t> coverage;
  std::vector<Point> clipA, clipB;
  // The square cut by the smooth outline where it runs through it; one it runs past lies wholly inside or outside.
  auto cover = [&](int x, int y) {
    active.clear();
    for (const Edge* e : reaching) {
      const double d = e->distance(x + 0.5, y + 0.5);
      if (d <= -e->reach) return 0.0;
      if (d < e->reach && (!e->bounded || e->meets(x, y))) active.push_back(e);
    }
    if (active.empty()) {
      auto holds = [&](const Edge* e) { return e->distance(x + 0.5, y + 0.5) >= 0; };
      return std::all_of(smoothEdges.begin(), smoothEdges.end(), holds) ? 1.0 : 0.0;
    }
    if (active.size() == 1) return halfPlaneCover(active[0]->distance(x + 0.5, y + 0.5), active[0]->nx, active[0]->ny);
    return clippedCover(active, x, y, clipA, clipB);
  };
  auto partial = [&](int y, int x0, int x1) {
    if (x0 >= x1) return;
    // The smooth edges that may run through a pixel of the run: between smooth ones, those that reach into its row;
    // the others where their line comes near enough (its distance is linear along the run).
    reaching.clear();
    for (const Edge* e : smoothEdges)
      if (e->bounded ? e->upper.y < y + 1 && e->lower.y > y
                     : std::min(e->distance(x0 + 0.5, y + 0.5), e->distance(x1 - 0.5, y + 0.5)) < e->reach)
        reaching.push_back(e);
    coverage.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
      coverage[static_cast<std::size_t>(x - x0)] = static_cast<std::uint8_t>(std::lround(cover(x, y) * 255));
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
