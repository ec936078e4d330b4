#pragma once
#include <functional>
#include <span>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/transform.hpp"

namespace engine {

// The pixels of a convex polygon (in pixel coordinates) inside `bounds`, row by row: a pixel belongs to it when
// its centre lies inside, or on a left or top edge. Polygons that share an edge neither overlap nor leave a gap
// along it. `span(y, x0, x1)` gets each row's run [x0, x1).
void forEachSpan(std::span<const Point> polygon, const PixelBox& bounds, const std::function<void(int y, int x0, int x1)>& span);

}  // namespace engine
