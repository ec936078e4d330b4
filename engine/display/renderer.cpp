/*
 * Turns draw calls into SDL triangles or, on a software target, into rectangle copies made by the
 * copier. fillRect, strokeRect and drawSegment end in fillPolygon, which like drawTexture maps
 * corners to pixels and goes through geometry(). The frame's clear is shared state: beginFrame may
 * just note it, and what first touches the frame must settle it before drawing. The clip stack and
 * the layer offset also shape the draws that follow until they are undone.
 */
#include "engine/display/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/software_copy.hpp"

namespace engine {
namespace {

SDL_Color toSdl(Color c) {
  const Color k = c.clamped();
  auto ch = [](double v) { return static_cast<Uint8>(std::lround(v * 255.0)); };
  return SDL_Color{ch(k.r), ch(k.g), ch(k.b), ch(k.a)};
}

SDL_Vertex vertex(const Affine& m, double x, double y, SDL_Color c, double u = 0, double v = 0) {
  const Point p = m.apply({x, y});
  return SDL_Vertex{SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}, c,
                    SDL_FPoint{static_cast<float>(u), static_cast<float>(v)}};
}

// An unrotated, unmirrored quad on whole pixels: each edge on the pixel line at or just below it, so that quads
// sharing an edge (the copies of a repeating fill) meet without a gap or an overlap. A corner within a
// thousandth of a pixel line is on it: float corners of a quad a whole number of pixels wide can lie 125.99999
// apart.
SDL_Rect snappedQuad(const Affine& m, double x, double y, double w, double h) {
  const Point p0 = m.apply({x, y}), p1 = m.apply({x + w, y + h});
  // 125.99999 becomes 126, while 125.5 stays at 125.
  auto edge = [](double v) { return static_cast<int>(std::floor(v + 1e-3)); };
  const int x0 = edge(p0.x), y0 = edge(p0.y);
  return SDL_Rect{x0, y0, edge(p1.x) - x0, edge(p1.y) - y0};
}

// Exact comparisons on purpose: the slightest rotation, or a mirrored axis, takes the general path
// with unsnapped corners.
bool unrotated(const Affine& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// The source rectangle SDL's software renderer takes from a quad's texture coordinates.
SDL_Rect sourceRect(int texW, int texH, double u0, double v0, double u1, double v1) {
  SDL_Rect s;
  s.x = static_cast<int>(static_cast<float>(u0) * texW);
  s.y = static_cast<int>(static_cast<float>(v0) * texH);
  // The end is taken unrounded, less the already truncated start: for a width of 10 and u from
  // 0.25 to 0.75, x is 2 and w is 7.5 - 2 = 5.5, cut to 5. Reversed coordinates give a size that
  // is not positive, which drawTexture leaves to geometry().
  s.w = static_cast<int>(static_cast<float>(u1) * texW - s.x);
  s.h = static_cast<int>(static_cast<float>(v1) * texH - s.y);
  return s;
}

// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget)
    : sdl_(sdl), copier_(softwareTarget && sdl ? std::make_unique<SoftwareCopier>(softwareTarget) : nullptr) {}

Renderer::~Renderer() = default;

// In software the clear is put off, since an opaque image drawn first over the whole frame makes
// it needless; otherwise it is done at once.
void Renderer::beginFrame(Color c) {
  clearColor_ = c;
  clearPending_ = true;
  if (!drawsInSoftware()) flushClear();
}

// A frame in which nothing was drawn still gets its clear here.
void Renderer::endFrame() { flushClear(); }

// Has to run before anything is drawn to the frame, as a later clear would wipe the drawing. It
// acts once per beginFrame, and further calls do nothing.
void Renderer::flushClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  clear(clearColor_);
}

void Renderer::clear(Color c) {
  const SDL_Color k = toSdl(c);
  // The clear is opaque whatever the alpha of `c`.
  SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, 255);
  SDL_RenderClear(sdl_);
}

void Renderer::geometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  flushClear();
  SDL_RenderGeometry(sdl_, texture, v, count, indices, indexCount);
}

void Renderer::fillRect(const Affine& m, double x, double y, double w, double h, Color c) {
  if (c.a <= 0 || w <= 0 || h <= 0) return;
  const Point quad[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  fillPolygon(m, quad, c);
}

void Renderer::drawTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0,
                           double v0, double u1, double v1, Color mod) {
  if (mod.a <= 0 || w <= 0 || h <= 0) return;
  // A texture without an image shows as magenta, at the opacity the image would have had.
  if (tex.placeholder || (!tex.surface() && !tex.pixels())) {
    fillRect(m, x, y, w, h, Color{1, 0, 1, mod.a});
    return;
  }
  const SDL_Color k = toSdl(mod);
  // Inside a layer the quad is neither snapped nor handed to the copier, which draws to the
  // frame's surface and not to the layer.
  if (unrotated(m) && !inLayer_) {
    const SDL_Rect d = snappedQuad(m, x, y, w, h);
    if (drawsInSoftware()) {
      SDL_Rect s = sourceRect(tex.pixelWidth, tex.pixelHeight, u0, v0, u1, v1);
      const SDL_Rect bounds{0, 0, tex.pixelWidth, tex.pixelHeight};
      const SDL_FRect df{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)};
      const SDL_FRect frame{0, 0, static_cast<float>(copier_->target()->w), static_cast<float>(copier_->target()->h)};
      // An empty or reversed source goes on to geometry() below. A quad wholly outside the frame
      // returns before the clear is settled, which leaves it pending for the next draw.
      if (s.w > 0 && s.h > 0) {
        // What SDL's copy of a rectangle skips, it skips here too.
        if (!SDL_IntersectRect(&s, &bounds, &s) || !SDL_HasIntersectionF(&df, &frame)) return;
        const SDL_Rect* clip = nullptr;
        SDL_Rect clipRect;
        if (!clips_.empty()) clipRect = {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h}, clip = &clipRect;
        // Decided before the copy: the clear is dropped if the image will cover the target under
        // the current clip, and otherwise carried out now, beneath the image.
        if (clearPending_ && copier_->coversTarget(tex, d, k, clip))
          clearPending_ = false;
        else
          flushClear();
        copier_->copy(tex, s, d, k, clip);
        return;
      }
    }
    const float x0 = static_cast<float>(d.x), y0 = static_cast<float>(d.y);
    const float x1 = static_cast<float>(d.x + d.w), y1 = static_cast<float>(d.y + d.h);
    const auto fu0 = static_cast<float>(u0), fv0 = static_cast<float>(v0);
    const auto fu1 = static_cast<float>(u1), fv1 = static_cast<float>(v1);
    const SDL_Vertex v[4] = {{{x0, y0}, k, {fu0, fv0}}, {{x1, y0}, k, {fu1, fv0}}, {{x1, y1}, k, {fu1, fv1}},
                             {{x0, y1}, k, {fu0, fv1}}};
    geometry(tex.pixels(), v, 4, kQuad, 6);
    return;
  }
  SDL_Vertex v[4] = {vertex(m, x, y, k, u0, v0), vertex(m, x + w, y, k, u1, v0), vertex(m, x + w, y + h, k, u1, v1),
                     vertex(m, x, y + h, k, u0, v1)};
  // Both offsets are 0 outside a layer.
  for (SDL_Vertex& p : v) p.position.x -= layerX_, p.position.y -= layerY_;
  SDL_Texture* pixels = tex.pixels();
  // Within a layer the texture replaces what lies below it. Blending is put back at once because
  // the same texture may be drawn to the frame next.
  if (inLayer_) SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_NONE);
  geometry(pixels, v, 4, kQuad, 6);
  if (inLayer_) SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_BLEND);
}

void Renderer::fillPolygon(const Affine& m, std::span<const Point> pts, Color c) {
  if (pts.size() < 3 || c.a <= 0) return;
  const SDL_Color k = toSdl(c);
  std::vector<SDL_Vertex> v;
  v.reserve(pts.size());
  for (const Point& p : pts) {
    v.push_back(vertex(m, p.x, p.y, k));
    v.back().position.x -= layerX_, v.back().position.y -= layerY_;
  }
  std::vector<int> idx;
  // A fan of triangles from point 0, right for convex outlines alone: five points give (0,1,2),
  // (0,2,3) and (0,3,4).
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  // Blending an opaque colour writes it as it is, and spares SDL a scratch surface for every triangle.
  const bool plain = (k.a == 255 && drawsInSoftware()) || inLayer_;
  if (plain) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  if (plain) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::strokeRect(const Affine& m, double x, double y, double w, double h, double s, Color c) {
  // The top and bottom bars take the corners and the side bars fit between them, so that a
  // translucent stroke is not blended twice there. For w = 100, h = 50 and s = 4 the bars are 104
  // wide and the sides 46 tall; with h no greater than s the sides are skipped by fillRect.
  if (s <= 0) return;
  // Centred on the edge, half inside and half outside.
  const double hs = s / 2;
  fillRect(m, x - hs, y - hs, w + s, s, c);
  fillRect(m, x - hs, y + h - hs, w + s, s, c);
  fillRect(m, x - hs, y + hs, s, h - s, c);
  fillRect(m, x + w - hs, y + hs, s, h - s, c);
}

void Renderer::drawSegment(const Affine& m, Point a, Point b, double width, Color c) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0 || width <= 0) return;
  // Half the width along the segment's normal: from (0, 0) to (10, 0) at width 4 this is (0, 2),
  // so the quad spans y from -2 to 2. The length check above keeps the division from zero.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const Point quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  fillPolygon(m, quad, c);
}

// Clips to the box round the four mapped corners, so a rotated mask lets through its whole
// bounding box.
void Renderer::pushClip(const Affine& m, double x, double y, double w, double h) {
  const Point p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x, y + h}), m.apply({x + w, y + h})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  // Rounded outwards to keep partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a width of 11.
  ClipRect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  r.w = static_cast<int>(std::ceil(x1)) - r.x;
  r.h = static_cast<int>(std::ceil(y1)) - r.y;
  if (!clips_.empty()) {  // nested masks intersect
    const ClipRect& o = clips_.back();
    const int ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
    const int ix1 = std::min(r.x + r.w, o.x + o.w), iy1 = std::min(r.y + r.h, o.y + o.h);
    // Masks that do not meet give a size of 0, not a negative one. The stored entry is already the
    // intersection, so applyClip needs just the top of the stack.
    r = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  }
  clips_.push_back(r);
  applyClip();
}

void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  // The clips are in frame positions, which do not fit a layer's shifted ones; they stay on the
  // stack and return when the layer ends.
  if (clips_.empty() || inLayer_) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  // An empty mask lets nothing through.
  const SDL_Rect r{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
  SDL_RenderSetClipRect(sdl_, &r);
}

std::pair<int, int> Renderer::targetSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {w, h};
}

SDL_Surface* Renderer::drawLayer(int x, int y, int w, int h, const std::function<void()>& draw) {
  // Settled while the frame is still the target: left pending, the first geometry() inside the
  // layer would clear the layer with the frame's colour.
  flushClear();
  SDL_Texture* const frame = SDL_GetRenderTarget(sdl_);  // a window's canvas, or none
  SDL_Texture* layer = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Surface* pixels = layer ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (pixels && SDL_SetRenderTarget(sdl_, layer) == 0) {
    // Set before applyClip, which reads it to lift the frame's clip. `draw` must not start another
    // layer, since the end of the inner one resets this flag and the offsets.
    inLayer_ = true;
    layerX_ = x;
    layerY_ = y;
    applyClip();
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    draw();
    // Read while the layer is still the render target, as SDL reads from the current one.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) != 0) {
      SDL_FreeSurface(pixels);
      pixels = nullptr;
    }
    // Reset before applyClip, or the frame's clip would not come back.
    inLayer_ = false;
    layerX_ = layerY_ = 0;
    SDL_SetRenderTarget(sdl_, frame);
    applyClip();
  } else if (pixels) {
    SDL_FreeSurface(pixels);
    pixels = nullptr;
  }
  if (layer) SDL_DestroyTexture(layer);
  // The surface passes to the caller, while the layer's texture is already gone.
  return pixels;
}

// Without a software target there is no copier, and the layer is not drawn.
void Renderer::copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y) {
  flushClear();
  if (copier_) copier_->copyLayer(layer, runs, x, y);
}

}  // namespace engine
