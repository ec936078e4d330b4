#include "engine/display/image_fill.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/renderer.hpp"

namespace engine {

void drawImageFill(Renderer& r, const Affine& m, double w, double h, const ImageFill& f, Color mod, bool smoothEdges) {
  const double tw = w * std::abs(f.scaleX), th = h * std::abs(f.scaleY);
  if (tw <= 0 || th <= 0) return;
  // Tile grid: one tile centred on the rectangle's centre, shifted by the offset.
  const double ox = w / 2 - tw / 2 + f.x * tw, oy = h / 2 - th / 2 + f.y * th;
  const double i0 = std::floor((0 - ox) / tw), j0 = std::floor((0 - oy) / th);
  for (double j = j0; oy + j * th < h; ++j) {
    for (double i = i0; ox + i * tw < w; ++i) {
      const double tx0 = ox + i * tw, ty0 = oy + j * th;
      r.drawTextureCut(m, {tx0, ty0, tx0 + tw, ty0 + th}, {0, 0, w, h}, *f.texture, mod, smoothEdges);
    }
  }
}

}  // namespace engine
