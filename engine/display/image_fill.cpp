/*
 * Covers a rectangle with copies of an image by walking a grid of tiles, cropping those that cross
 * its edges and drawing the rest whole.
 */
#include "engine/display/image_fill.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/renderer.hpp"

namespace engine {

void drawImageFill(Renderer& r, const Affine& m, double w, double h, const ImageFill& f, Color mod) {
  const double tw = w * std::abs(f.scaleX), th = h * std::abs(f.scaleY);
  if (tw <= 0 || th <= 0) return;
  // Tile grid: one tile centred on the rectangle's centre, shifted by the offset.
  const double ox = w / 2 - tw / 2 + f.x * tw, oy = h / 2 - th / 2 + f.y * th;
  // The first tile that reaches the left or top edge: w = 100 at scale 0.5 gives tw = 50, ox = 25
  // and i0 = -1, so tiles start at -25, 25 and 75.
  const double i0 = std::floor((0 - ox) / tw), j0 = std::floor((0 - oy) / th);
  for (double j = j0; oy + j * th < h; ++j) {
    for (double i = i0; ox + i * tw < w; ++i) {
      const double tx0 = ox + i * tw, ty0 = oy + j * th;
      const double x0 = std::max(0.0, tx0), y0 = std::max(0.0, ty0);
      const double x1 = std::min(w, tx0 + tw), y1 = std::min(h, ty0 + th);
      if (x1 <= x0 || y1 <= y0) continue;
      // The visible part as fractions of the tile: the one at -25 is cut at 0, so s0 = 25 / 50 =
      // 0.5.
      const double s0 = (x0 - tx0) / tw, s1 = (x1 - tx0) / tw, t0 = (y0 - ty0) / th, t1 = (y1 - ty0) / th;
      r.drawTexture(m, x0, y0, x1 - x0, y1 - y0, *f.texture, s0, t0, s1, t1, mod);
    }
  }
}

}  // namespace engine
