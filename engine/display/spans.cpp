#include "engine/display/internal/spans.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void forEachSpan(std::span<const Point> polygon, const PixelBox& bounds, const std::function<void(int y, int x0, int x1)>& span) {
  if (polygon.size() < 3 || bounds.empty()) return;
  double top = polygon[0].y, bottom = polygon[0].y;
  for (const Point& p : polygon) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  // Rows whose centre lies in [top, bottom).
  const int y0 = std::max(bounds.y, static_cast<int>(std::ceil(top - 0.5)));
  const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(bottom - 0.5)));
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    double left = INFINITY, right = -INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      // Each edge from its upper end, so that two polygons sharing it find the same crossing.
      Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if (a.y > b.y) std::swap(a, b);
      if (!(a.y <= yc && yc < b.y)) continue;
      const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x), right = std::max(right, x);
    }
    if (!(left < right)) continue;
    // Pixels whose centre lies in [left, right).
    const int x0 = std::max(bounds.x, static_cast<int>(std::ceil(left - 0.5)));
    const int x1 = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(right - 0.5)));
    if (x0 < x1) span(y, x0, x1);
  }
}

}  // namespace engine
