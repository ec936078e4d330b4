#include "engine/display/still_layer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/renderer.hpp"

namespace engine {

struct StillLayer::Layer {
  // Transparent: zero pages that take memory only where the wall is drawn.
  std::unique_ptr<void, void (*)(void*)> memory{nullptr, std::free};
  SDL_Surface* pixels = nullptr;  // ARGB8888, in `memory`
  PixelRuns runs;
  int x = 0, y = 0;  // where it lies on the frame
  ~Layer() {
    if (pixels) SDL_FreeSurface(pixels);
  }
};

StillLayer::StillLayer() = default;
StillLayer::~StillLayer() = default;

bool StillLayer::draw(Renderer& r, const Affine& m, double bx0, double by0, double bx1, double by1, bool opaque,
                      std::vector<double> state, const std::function<void()>& draw) {
  if (!r.drawsInSoftware()) return false;  // the layer waits for the next frame drawn with shortcuts
  const auto [frameW, frameH] = r.targetSize();
  state.insert(state.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty, static_cast<double>(frameW), static_cast<double>(frameH)});
  const bool rotated = !(m.b == 0 && m.c == 0);
  if (!rotated || !opaque || r.clipped() || state != last_) {
    // Drawn directly until it holds still from one frame to the next.
    last_ = rotated && opaque ? std::move(state) : std::vector<double>{};
    layer_.reset();
    return false;
  }
  if (!layer_) {
    // The corners as the rasterizer sees them; the layer starts at whole pixels at or left of and above them,
    // or at the frame's edge, so that its positions are the frame's less whole numbers.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Point& c : {Point{bx0, by0}, Point{bx1, by0}, Point{bx1, by1}, Point{bx0, by1}}) {
      const Point p = m.apply(c);
      x0 = std::min(x0, static_cast<float>(p.x)), x1 = std::max(x1, static_cast<float>(p.x));
      y0 = std::min(y0, static_cast<float>(p.y)), y1 = std::max(y1, static_cast<float>(p.y));
    }
    auto layer = std::make_unique<Layer>();
    layer->x = x0 < 0 ? 0 : static_cast<int>(std::floor(x0));
    layer->y = y0 < 0 ? 0 : static_cast<int>(std::floor(y0));
    const int w = std::min(frameW, static_cast<int>(std::ceil(x1)) + 1) - layer->x;
    const int h = std::min(frameH, static_cast<int>(std::ceil(y1)) + 1) - layer->y;
    if (w > 0 && h > 0) {
      layer->memory.reset(std::calloc(static_cast<std::size_t>(w) * h, 4));
      layer->pixels = layer->memory ? SDL_CreateRGBSurfaceWithFormatFrom(layer->memory.get(), w, h, 32, w * 4,
                                                                          SDL_PIXELFORMAT_ARGB8888)
                                    : nullptr;
      if (!layer->pixels || !r.drawLayer(layer->pixels, layer->x, layer->y, draw)) return false;
      layer->runs = measureRuns(layer->pixels, true);
    }
    layer_ = std::move(layer);
  }
  if (layer_->pixels) r.copyLayer(layer_->pixels, layer_->runs, layer_->x, layer_->y);
  return true;
}

}  // namespace engine
