#include "engine/display/image_fill.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/renderer.hpp"

namespace engine {

void drawImageFill(Renderer& r, const Affine& m, double w, double h, const ImageFill& f, Color mod) {
  const double tw = w * std::abs(f.scaleX), th = h * std::abs(f.scaleY);
  if (tw <= 0 || th <= 0) return;
  // Tile grid: one tile centred on the rectangle's centre, shifted by the offset.
  const double ox = w / 2 - tw / 2 + f.x * tw, oy = h / 2 - th / 2 + f.y * th;
  const double i0 = std::floor((0 - ox) / tw), j0 = std::floor((0 - oy) / th);
  for (double j = j0; oy + j * th < h; ++j) {
    for (double i = i0; ox + i * tw < w; ++i) {
      const double tx0 = ox + i * tw, ty0 = oy + j * th;
      const double x0 = std::max(0.0, tx0), y0 = std::max(0.0, ty0);
      const double x1 = std::min(w, tx0 + tw), y1 = std::min(h, ty0 + th);
      if (x1 <= x0 || y1 <= y0) continue;
      r.drawTexture(m, x0, y0, x1 - x0, y1 - y0, *f.texture, (x0 - tx0) / tw, (y0 - ty0) / th, (x1 - tx0) / tw,
                    (y1 - ty0) / th, mod);
    }
  }
}

struct FillLayer::Layer {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // where it lies on the frame
  ~Layer() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

FillLayer::FillLayer() = default;
FillLayer::~FillLayer() = default;

bool FillLayer::draw(Renderer& r, const Affine& m, double w, double h, const ImageFill& fill, Color mod) {
  if (!r.drawsInSoftware()) return false;  // the layer waits for the next frame drawn with shortcuts
  const bool still = !(m.b == 0 && m.c == 0) && !r.clipped() && fill.texture->opaque() &&
                     mod.clamped().r == 1 && mod.clamped().g == 1 && mod.clamped().b == 1 && mod.clamped().a == 1;
  const auto [frameW, frameH] = r.targetSize();
  const Key key{m.a, m.b, m.c, m.d, m.tx, m.ty, w, h, fill.scaleX, fill.scaleY, fill.x, fill.y,
                static_cast<double>(fill.texture->id), static_cast<double>(frameW), static_cast<double>(frameH)};
  if (!still || key != last_) {
    // Drawn directly until it holds still from one frame to the next.
    last_ = still ? std::optional<Key>(key) : std::nullopt;
    layer_.reset();
    return false;
  }
  if (!layer_) {
    // The corners as the rasterizer sees them; the layer starts at whole pixels at or left of and above them,
    // or at the frame's edge, so that its positions are the frame's less whole numbers.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Point& c : {Point{0, 0}, Point{w, 0}, Point{w, h}, Point{0, h}}) {
      const Point p = m.apply(c);
      x0 = std::min(x0, static_cast<float>(p.x)), x1 = std::max(x1, static_cast<float>(p.x));
      y0 = std::min(y0, static_cast<float>(p.y)), y1 = std::max(y1, static_cast<float>(p.y));
    }
    layer_ = std::make_unique<Layer>();
    layer_->x = x0 < 0 ? 0 : static_cast<int>(std::floor(x0));
    layer_->y = y0 < 0 ? 0 : static_cast<int>(std::floor(y0));
    layer_->w = std::min(frameW, static_cast<int>(std::ceil(x1)) + 1) - layer_->x;
    layer_->h = std::min(frameH, static_cast<int>(std::ceil(y1)) + 1) - layer_->y;
    if (layer_->w <= 0 || layer_->h <= 0) return true;  // nothing of it shows
    layer_->texture = r.newLayer(layer_->w, layer_->h);
    if (!layer_->texture) {
      layer_.reset();
      last_.reset();
      return false;
    }
    r.beginLayer(layer_->texture, layer_->x, layer_->y);
    drawImageFill(r, m, w, h, fill, mod);
    r.endLayer();
  }
  if (layer_->texture) r.copyLayer(layer_->texture, layer_->x, layer_->y, layer_->w, layer_->h);
  return true;
}

}  // namespace engine
