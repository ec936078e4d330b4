#include "engine/display/pixel_runs.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "engine/display/internal/row_bands.hpp"

namespace engine {
namespace {

// What a band of rows finds: their runs go straight into the result; the rest is gathered after.
struct RowsFound {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  bool opaque = true, partial = false;
};

RowsFound measureRows(const SDL_Surface* s, Uint32 amask, PixelRuns& runs, int from, int to) {
  RowsFound f;
  for (int y = from; y < to; ++y) {
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    auto& row = runs.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < s->w;) {
      const Uint32 a = px[x] & amask;
      if (a == 0) {
        f.opaque = false;
        ++x;
        continue;
      }
      const bool full = a == amask;
      f.opaque = f.opaque && full;
      int end = x + 1;
      while (end < s->w && (px[end] & amask) != 0 && ((px[end] & amask) == amask) == full) ++end;
      row.push_back({x, end, full});
      f.partial = f.partial || !full;
      f.x0 = std::min(f.x0, x), f.x1 = std::max(f.x1, end - 1);
      f.y0 = std::min(f.y0, y), f.y1 = std::max(f.y1, y);
      x = end;
    }
  }
  return f;
}

}  // namespace

PixelRuns measureRuns(const SDL_Surface* s, bool inBands) {
  PixelRuns runs;
  runs.rows.resize(static_cast<std::size_t>(s->h));
  const Uint32 amask = s->format->Amask;
  if (amask == 0 || s->format->BytesPerPixel != 4) {
    for (auto& row : runs.rows) row.push_back({0, s->w, true});
    runs.box = {0, 0, s->w, s->h};
    runs.opaque = true;
    return runs;
  }
  // Each band's findings, gathered after.
  std::vector<RowsFound> bands;
  std::mutex gathering;
  const auto measure = [&](int from, int to) {
    const RowsFound f = measureRows(s, amask, runs, from, to);
    const std::lock_guard lock(gathering);
    bands.push_back(f);
  };
  if (inBands)
    inRowBands(s->h, static_cast<std::size_t>(s->w), measure);
  else
    measure(0, s->h);
  RowsFound all;
  for (const RowsFound& f : bands) {
    all.x0 = std::min(all.x0, f.x0), all.y0 = std::min(all.y0, f.y0);
    all.x1 = std::max(all.x1, f.x1), all.y1 = std::max(all.y1, f.y1);
    all.opaque = all.opaque && f.opaque;
    all.partial = all.partial || f.partial;
  }
  runs.box = all.x1 < 0 ? PixelBox{} : PixelBox{all.x0, all.y0, all.x1 - all.x0 + 1, all.y1 - all.y0 + 1};
  runs.opaque = all.opaque;
  runs.partial = all.partial;
  return runs;
}

}  // namespace engine
