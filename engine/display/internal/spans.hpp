#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/smooth_edges.hpp"
#include "engine/display/transform.hpp"

namespace engine {

// The pixels of a convex polygon (in pixel coordinates) inside `bounds`, row by row. Across a hard edge a pixel
// belongs to it when its centre lies inside, or on a left or top edge: polygons that share such an edge neither
// overlap nor leave a gap along it. A smooth edge also takes the pixels it only partly covers, each with the share
// of it that lies inside. `span(y, x0, x1, coverage)` gets each run [x0, x1) of a row, with each of its pixels'
// share (0–255), or null where the polygon covers them whole.
void forEachSpan(std::span<const Point> polygon, SmoothEdges smooth, const PixelBox& bounds,
                 const std::function<void(int y, int x0, int x1, const std::uint8_t* coverage)>& span);

}  // namespace engine
