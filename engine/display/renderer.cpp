#include "engine/display/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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

}  // namespace

Texture::~Texture() {
  if (sdl) SDL_DestroyTexture(sdl);
}

SDL_Texture* Texture::pixels() const {
  if (!sdl && decode) {
    sdl = decode();
    decode = nullptr;
  }
  return sdl;
}

void Renderer::clear(Color c) {
  const SDL_Color k = toSdl(c);
  SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, 255);
  SDL_RenderClear(sdl_);
}

void Renderer::fillRect(const Affine& m, double x, double y, double w, double h, Color c) {
  if (c.a <= 0 || w <= 0 || h <= 0) return;
  const SDL_Color k = toSdl(c);
  const SDL_Vertex v[4] = {vertex(m, x, y, k), vertex(m, x + w, y, k), vertex(m, x + w, y + h, k), vertex(m, x, y + h, k)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, nullptr, v, 4, idx, 6);
}

void Renderer::drawTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0,
                           double v0, double u1, double v1, Color mod) {
  if (mod.a <= 0 || w <= 0 || h <= 0) return;
  SDL_Texture* pixels = tex.placeholder ? nullptr : tex.pixels();
  if (!pixels) {
    fillRect(m, x, y, w, h, Color{1, 0, 1, mod.a});
    return;
  }
  const SDL_Color k = toSdl(mod);
  const SDL_Vertex v[4] = {vertex(m, x, y, k, u0, v0), vertex(m, x + w, y, k, u1, v0), vertex(m, x + w, y + h, k, u1, v1),
                           vertex(m, x, y + h, k, u0, v1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, pixels, v, 4, idx, 6);
}

void Renderer::fillPolygon(const Affine& m, std::span<const Point> pts, Color c) {
  if (pts.size() < 3 || c.a <= 0) return;
  const SDL_Color k = toSdl(c);
  std::vector<SDL_Vertex> v;
  v.reserve(pts.size());
  for (const Point& p : pts) v.push_back(vertex(m, p.x, p.y, k));
  std::vector<int> idx;
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::strokeRect(const Affine& m, double x, double y, double w, double h, double s, Color c) {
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
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const Point quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  fillPolygon(m, quad, c);
}

void Renderer::pushClip(const Affine& m, double x, double y, double w, double h) {
  const Point p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x, y + h}), m.apply({x + w, y + h})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  ClipRect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  r.w = static_cast<int>(std::ceil(x1)) - r.x;
  r.h = static_cast<int>(std::ceil(y1)) - r.y;
  if (!clips_.empty()) {  // nested masks intersect
    const ClipRect& o = clips_.back();
    const int ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
    const int ix1 = std::min(r.x + r.w, o.x + o.w), iy1 = std::min(r.y + r.h, o.y + o.h);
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
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  // An empty mask lets nothing through.
  const SDL_Rect r{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
  SDL_RenderSetClipRect(sdl_, &r);
}

}  // namespace engine
