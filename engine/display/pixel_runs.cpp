/*
 * Scans a surface's alpha row by row and records the stretches a blend must visit, with their
 * bounding box and two summary flags.
 */
#include "engine/display/pixel_runs.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

PixelRuns measureRuns(const SDL_Surface* s) {
  PixelRuns runs;
  runs.rows.resize(static_cast<std::size_t>(s->h));
  const Uint32 amask = s->format->Amask;
  // Without an alpha mask, or at another pixel size than the four bytes the scan reads, the rows
  // count as opaque throughout.
  if (amask == 0 || s->format->BytesPerPixel != 4) {
    for (auto& row : runs.rows) row.push_back({0, s->w, true});
    runs.box = {0, 0, s->w, s->h};
    runs.opaque = true;
    return runs;
  }
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  bool opaque = true;
  for (int y = 0; y < s->h; ++y) {
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    auto& row = runs.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < s->w;) {
      const Uint32 a = px[x] & amask;
      if (a == 0) {
        opaque = false;
        ++x;
        continue;
      }
      // A run ends where the pixels change between opaque and partly transparent: alphas 255, 255,
      // 128, 0 give [0, 2) opaque and [2, 3) partial.
      const bool full = a == amask;
      opaque = opaque && full;
      int end = x + 1;
      while (end < s->w && (px[end] & amask) != 0 && ((px[end] & amask) == amask) == full) ++end;
      row.push_back({x, end, full});
      runs.partial = runs.partial || !full;
      x0 = std::min(x0, x), x1 = std::max(x1, end - 1);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
      x = end;
    }
  }
  // x1 and y1 are inclusive here, hence the + 1; x1 still at -1 means no run was found, which
  // gives an empty box.
  runs.box = x1 < 0 ? PixelBox{} : PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  runs.opaque = opaque;
  return runs;
}

}  // namespace engine
