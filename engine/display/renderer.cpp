#include "engine/display/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/display/draw_log.hpp"
#include "engine/display/filtered_scale.hpp"
#include "engine/display/scaled_copies.hpp"
#include "engine/display/internal/software_copy.hpp"

namespace engine {
namespace {

// Drawn past this many times its own pixels, an image is drawn from its double-resolution twin.
constexpr double kTwinFrom = 1.25;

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

// An unrotated, unmirrored box on whole pixels: each edge on the pixel line at or just below it, so that boxes
// sharing an edge (the copies of a repeating fill) meet without a gap or an overlap. A corner within a
// thousandth of a pixel line is on it: float corners of a box a whole number of pixels wide can lie 125.99999
// apart.
SDL_Rect snappedBox(const Affine& m, LocalBox b) {
  const Point p0 = m.apply({b.x0, b.y0}), p1 = m.apply({b.x1, b.y1});
  auto edge = [](double v) { return static_cast<int>(std::floor(v + 1e-3)); };
  const int x0 = edge(p0.x), y0 = edge(p0.y);
  return SDL_Rect{x0, y0, edge(p1.x) - x0, edge(p1.y) - y0};
}

// Exact comparisons on purpose: the slightest rotation, or a mirrored axis, takes the general path
// with unsnapped corners.
bool unrotated(const Affine& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The pixels of the texture that the fractions name, inside it.
SDL_Rect sourceRect(const Texture& t, TexturePart p) {
  SDL_Rect s;
  s.x = static_cast<int>(std::lround(p.u0 * t.pixelWidth));
  s.y = static_cast<int>(std::lround(p.v0 * t.pixelHeight));
  s.w = static_cast<int>(std::lround(p.u1 * t.pixelWidth)) - s.x;
  s.h = static_cast<int>(std::lround(p.v1 * t.pixelHeight)) - s.y;
  const SDL_Rect bounds{0, 0, t.pixelWidth, t.pixelHeight};
  if (!SDL_IntersectRect(&s, &bounds, &s)) return {};
  return s;
}

// The image to draw from: its double-resolution twin where drawing `part` at drawnW × drawnH pixels would
// enlarge it well past its own pixels.
const Texture& sharpest(const Texture& tex, TexturePart part, double drawnW, double drawnH) {
  if (drawnW <= tex.pixelWidth * (part.u1 - part.u0) * kTwinFrom && drawnH <= tex.pixelHeight * (part.v1 - part.v0) * kTwinFrom)
    return tex;
  const Texture* twin = tex.twin();
  return twin ? *twin : tex;
}

// A filtered copy made for one draw, and its texture on the renderer when one is given; both gone with it.
struct FreshCopy {
  SDL_Surface* surface = nullptr;
  SDL_Texture* texture = nullptr;
  FreshCopy(SDL_Renderer* sdl, const Texture& t, const SDL_Rect& s, int w, int h) : surface(filteredCopy(t.surface(), s, w, h)) {
    texture = surface && sdl ? SDL_CreateTextureFromSurface(sdl, surface) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~FreshCopy() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
  }
  FreshCopy(const FreshCopy&) = delete;
  FreshCopy& operator=(const FreshCopy&) = delete;
};

// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget) : sdl_(sdl) {
  if (!softwareTarget || !sdl || softwareTarget->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  copier_ = std::make_unique<SoftwareCopier>(softwareTarget);
  out_ = copier_.get();
  copies_ = std::make_unique<ScaledCopies>();
}

Renderer::~Renderer() = default;

void Renderer::beginFrame(Color c) {
  if (log_) {
    log_->frame(toSdl(c));
    return;
  }
  clearColor_ = c;
  clearPending_ = true;
  if (copies_) copies_->newFrame();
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
  // In bands, as a fill: a window's first frame writes its pixels for the first time, page by page.
  if (drawsInSoftware() && !inLayer_) {
    SDL_Surface* frame = copier_->target();
    copier_->fill({0, 0, frame->w, frame->h}, SDL_Color{k.r, k.g, k.b, 255}, nullptr);
    return;
  }
  SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, 255);
  SDL_RenderClear(sdl_);
}

void Renderer::geometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  flushClear();
  SDL_RenderGeometry(sdl_, texture, v, count, indices, indexCount);
}

const SDL_Rect* Renderer::clipRect(SDL_Rect& storage) const {
  if (clips_.empty()) return nullptr;
  storage = {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
  return &storage;
}

void Renderer::fillRect(const Affine& m, double x, double y, double w, double h, Color c, SmoothEdges smooth) {
  if (c.a <= 0 || w <= 0 || h <= 0) return;
  if (!unrotated(m) || inLayer_) {
    const Point quad[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    fillPolygon(m, quad, c, smooth);
    return;
  }
  const SDL_Rect r = snappedBox(m, {x, y, x + w, y + h});
  if (r.w <= 0 || r.h <= 0) return;
  const SDL_Color k = toSdl(c);
  if (preparing_) return;
  if (log_) {
    log_->rect(r, k);
    return;
  }
  SDL_Rect storage;
  const SDL_Rect* clip = clipRect(storage);
  const bool covers = drawsInSoftware() && k.a == 255 && !clip &&
                      contains(r, SDL_Rect{0, 0, copier_->target()->w, copier_->target()->h});
  if (clearPending_ && covers)
    clearPending_ = false;
  else
    flushClear();
  if (drawsInSoftware()) {
    out_->fill(r, k, clip);
    return;
  }
  SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
  SDL_RenderFillRect(sdl_, &r);
}

void Renderer::drawTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0,
                           double v0, double u1, double v1, Color mod) {
  const LocalBox image{x, y, x + w, y + h};
  drawImage(m, image, {u0, v0, u1, v1}, image, tex, mod, true);
}

void Renderer::drawTextureCut(const Affine& m, LocalBox image, LocalBox cut, const Texture& tex, Color mod, bool smoothCut) {
  drawImage(m, image, {0, 0, 1, 1}, cut, tex, mod, smoothCut);
}

namespace {

// How an image is drawn: unrotated on whole pixels (`flat`, onto `box`) or through a map, from the `source` pixels
// of the texture `from` (the image's own or its twin's), at w × h pixels. None when nothing shows.
struct Drawn {
  bool flat;
  SDL_Rect box;
  const Texture* from;
  SDL_Rect source;
  int w, h;
};

std::optional<Drawn> drawnAs(const Affine& m, LocalBox image, TexturePart part, const Texture& tex, bool inLayer) {
  Drawn d;
  d.flat = unrotated(m) && !inLayer;
  d.box = d.flat ? snappedBox(m, image) : SDL_Rect{};
  const double w = d.flat ? d.box.w : std::hypot(m.a, m.b) * (image.x1 - image.x0);
  const double h = d.flat ? d.box.h : std::hypot(m.c, m.d) * (image.y1 - image.y0);
  d.from = &sharpest(tex, part, w, h);
  d.source = sourceRect(*d.from, part);
  d.w = std::max(1, static_cast<int>(std::lround(w)));
  d.h = std::max(1, static_cast<int>(std::lround(h)));
  if (d.source.w <= 0 || d.source.h <= 0 || (d.flat && (d.box.w <= 0 || d.box.h <= 0))) return std::nullopt;
  return d;
}

// The part `shown` of an image drawn as `d`, as SDL's general copy would draw it: the source pixels under it and
// its box on the frame.
void logImage(DrawLog& log, const Affine& m, LocalBox image, LocalBox shown, const Drawn& d, SDL_Color mod) {
  const SDL_Rect& s = d.source;
  auto part = [&](double x0, double y0, double x1, double y1) {
    const double fx = s.w / (image.x1 - image.x0), fy = s.h / (image.y1 - image.y0);
    const int px = static_cast<int>(std::lround(s.x + (x0 - image.x0) * fx));
    const int py = static_cast<int>(std::lround(s.y + (y0 - image.y0) * fy));
    return SDL_Rect{px, py, static_cast<int>(std::lround(s.x + (x1 - image.x0) * fx)) - px,
                    static_cast<int>(std::lround(s.y + (y1 - image.y0) * fy)) - py};
  };
  if (d.flat) {  // on whole pixels, as drawn
    SDL_Rect c = snappedBox(m, shown);
    if (!SDL_IntersectRect(&c, &d.box, &c)) return;
    const SDL_Rect& b = d.box;
    const double ux = (image.x1 - image.x0) / b.w, uy = (image.y1 - image.y0) / b.h;
    log.image(*d.from, part(image.x0 + (c.x - b.x) * ux, image.y0 + (c.y - b.y) * uy, image.x0 + (c.x + c.w - b.x) * ux,
                            image.y0 + (c.y + c.h - b.y) * uy),
              {c.x + c.w / 2.0, c.y + c.h / 2.0}, c.w, c.h, 0, mod);
    return;
  }
  const Point centre = m.apply({(shown.x0 + shown.x1) / 2, (shown.y0 + shown.y1) / 2});
  log.image(*d.from, part(shown.x0, shown.y0, shown.x1, shown.y1), centre, std::hypot(m.a, m.b) * (shown.x1 - shown.x0),
            std::hypot(m.c, m.d) * (shown.y1 - shown.y0), std::atan2(m.b, m.a) * 180 / M_PI, mod);
}

}  // namespace

void Renderer::drawImage(const Affine& m, LocalBox image, TexturePart part, LocalBox cut, const Texture& tex, Color mod,
                         bool smoothCut) {
  if (mod.a <= 0 || image.x1 <= image.x0 || image.y1 <= image.y0) return;
  const LocalBox shown{std::max(cut.x0, image.x0), std::max(cut.y0, image.y0), std::min(cut.x1, image.x1),
                       std::min(cut.y1, image.y1)};
  if (shown.x1 <= shown.x0 || shown.y1 <= shown.y0) return;
  if (preparing_) {
    prepareImage(m, image, part, tex);
    return;
  }
  // Smooth where the cut's own edges are (the fill's outline), hard where a copy of a fill meets the next.
  const SmoothEdges smooth = smoothCut ? SmoothEdges::where({shown.y0 == cut.y0, shown.x1 == cut.x1, shown.y1 == cut.y1,
                                                              shown.x0 == cut.x0})
                                       : SmoothEdges::none();
  if (tex.placeholder || (!tex.surface() && !tex.pixels())) {
    fillRect(m, shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0, Color{1, 0, 1, mod.a}, smooth);
    return;
  }
  const std::optional<Drawn> d = drawnAs(m, image, part, tex, inLayer_);
  if (!d) return;
  if (log_) {
    logImage(*log_, m, image, shown, *d, toSdl(mod));
    return;
  }
  const Texture& t = *d->from;
  const SDL_Rect& s = d->source;
  if (!d->flat) {
    if (!offFrame(m, shown)) drawTransformed(m, image, shown, smooth, t, s, d->w, d->h, mod);
    return;
  }
  SDL_Rect c = snappedBox(m, shown);
  if (!SDL_IntersectRect(&c, &d->box, &c) || offFrame(c)) return;
  if (copier_) {
    copyToFrame(t, s, d->box, c, mod);
    return;
  }
  // A GPU filters as it draws.
  const SDL_Rect& b = d->box;
  const SDL_Color k = toSdl(mod);
  auto u = [&](int px) { return static_cast<float>((s.x + static_cast<double>(px - b.x) * s.w / b.w) / t.pixelWidth); };
  auto v = [&](int py) { return static_cast<float>((s.y + static_cast<double>(py - b.y) * s.h / b.h) / t.pixelHeight); };
  const auto x0 = static_cast<float>(c.x), y0 = static_cast<float>(c.y);
  const auto x1 = static_cast<float>(c.x + c.w), y1 = static_cast<float>(c.y + c.h);
  const SDL_Vertex q[4] = {{{x0, y0}, k, {u(c.x), v(c.y)}}, {{x1, y0}, k, {u(c.x + c.w), v(c.y)}},
                           {{x1, y1}, k, {u(c.x + c.w), v(c.y + c.h)}}, {{x0, y1}, k, {u(c.x), v(c.y + c.h)}}};
  geometry(t.pixels(), q, 4, kQuad, 6);
}

void Renderer::prepareTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0,
                              double v0, double u1, double v1) {
  if (w > 0 && h > 0) prepareImage(m, {x, y, x + w, y + h}, {u0, v0, u1, v1}, tex);
}

void Renderer::prepareImage(const Affine& m, LocalBox image, TexturePart part, const Texture& tex) {
  if (!copies_ || reference_ || log_ || tex.placeholder || !tex.ready() || !tex.surface()) return;
  if (const std::optional<Drawn> d = drawnAs(m, image, part, tex, inLayer_))
    if (d->w != d->source.w || d->h != d->source.h) copies_->prepare(*d->from, d->source, d->w, d->h);
}

void Renderer::prepare(const std::function<void()>& draw) {
  preparing_ = true;
  draw();
  preparing_ = false;
}

bool Renderer::offFrame(const SDL_Rect& box) const {
  if (inLayer_) return false;
  const auto [w, h] = targetSize();
  SDL_Rect storage;
  const SDL_Rect* clip = clipRect(storage);
  const SDL_Rect frame = clip ? *clip : SDL_Rect{0, 0, w, h};
  return !SDL_HasIntersection(&box, &frame);
}

bool Renderer::offFrame(const Affine& m, LocalBox b) const {
  const Point p[4] = {m.apply({b.x0, b.y0}), m.apply({b.x1, b.y0}), m.apply({b.x1, b.y1}), m.apply({b.x0, b.y1})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  return offFrame(SDL_Rect{left, top, static_cast<int>(std::ceil(x1)) - left + 1, static_cast<int>(std::ceil(y1)) - top + 1});
}

void Renderer::copyToFrame(const Texture& t, const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect& c, Color mod) {
  const SDL_Color k = toSdl(mod);
  const bool scaled = s.w != d.w || s.h != d.h;
  // The part of the source, or of its copy at the drawn size, that lands on `c`.
  const SDL_Rect from{c.x - d.x + (scaled ? 0 : s.x), c.y - d.y + (scaled ? 0 : s.y), c.w, c.h};
  if (reference_) {
    const std::unique_ptr<FreshCopy> fresh = scaled ? std::make_unique<FreshCopy>(sdl_, t, s, d.w, d.h) : nullptr;
    SDL_Texture* pixels = fresh ? fresh->texture : t.pixels();
    if (!pixels) return;
    SDL_SetTextureColorMod(pixels, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(pixels, k.a);
    flushClear();
    SDL_RenderCopy(sdl_, pixels, &from, &c);
    SDL_SetTextureColorMod(pixels, 255, 255, 255);
    SDL_SetTextureAlphaMod(pixels, 255);
    return;
  }
  const ScaledCopy* copy = scaled ? copies_->get(t, s, d.w, d.h) : nullptr;
  if (scaled && !copy) return;
  SDL_Rect part = from, onto = c;
  bool whole = true;
  if (copy) {  // only its pixels that are not all transparent are kept
    const SDL_Rect kept{copy->x, copy->y, copy->surface->w, copy->surface->h};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&from, &kept, &shown)) return;
    part = {shown.x - kept.x, shown.y - kept.y, shown.w, shown.h};
    onto = {c.x + shown.x - from.x, c.y + shown.y - from.y, shown.w, shown.h};
    whole = kept.w == d.w && kept.h == d.h;
  }
  const PixelRuns& runs = copy ? copy->runs : t.runs();
  SDL_Rect storage;
  const SDL_Rect* clip = clipRect(storage);
  if (clearPending_ && copier_->coversTarget(whole && runs.opaque, onto, k, clip))
    clearPending_ = false;
  else
    flushClear();
  copier_->copy(copy ? copy->surface : t.surface(), runs, part, onto.x, onto.y, k, clip);
}

void Renderer::drawTransformed(const Affine& m, LocalBox image, LocalBox c, SmoothEdges smooth, const Texture& t,
                               const SDL_Rect& s, int w, int h, Color mod) {
  const SDL_Color k = toSdl(mod);
  if (!copier_) {  // a GPU filters as it draws
    const TexturePart whole{static_cast<double>(s.x) / t.pixelWidth, static_cast<double>(s.y) / t.pixelHeight,
                            static_cast<double>(s.x + s.w) / t.pixelWidth, static_cast<double>(s.y + s.h) / t.pixelHeight};
    auto u = [&](double x) { return whole.u0 + (x - image.x0) / (image.x1 - image.x0) * (whole.u1 - whole.u0); };
    auto v = [&](double y) { return whole.v0 + (y - image.y0) / (image.y1 - image.y0) * (whole.v1 - whole.v0); };
    const SDL_Vertex q[4] = {vertex(m, c.x0, c.y0, k, u(c.x0), v(c.y0)), vertex(m, c.x1, c.y0, k, u(c.x1), v(c.y0)),
                             vertex(m, c.x1, c.y1, k, u(c.x1), v(c.y1)), vertex(m, c.x0, c.y1, k, u(c.x0), v(c.y1))};
    geometry(t.pixels(), q, 4, kQuad, 6);
    return;
  }
  // The pixels at the drawn size: the source's own, or its filtered copy (of which those from `at` on are kept).
  std::unique_ptr<FreshCopy> fresh;
  SDL_Surface* pixels = nullptr;
  SDL_Rect area = s;
  SDL_Point at{0, 0};
  if (w == s.w && h == s.h && t.surface()->format->BytesPerPixel == 4) {
    pixels = t.surface();
  } else if (reference_) {
    fresh = std::make_unique<FreshCopy>(nullptr, t, s, w, h);
    pixels = fresh->surface;
    area = {0, 0, w, h};
  } else if (const ScaledCopy* copy = copies_->get(t, s, w, h)) {
    pixels = copy->surface;
    area = {0, 0, w, h};
    at = {copy->x, copy->y};
  }
  if (!pixels) return;
  // From the target's pixels back to the source's.
  const Affine toSource = Affine::translate(area.x, area.y) *
                          Affine::scale(area.w / (image.x1 - image.x0), area.h / (image.y1 - image.y0)) *
                          Affine::translate(-image.x0, -image.y0) * m.inverse();
  const Point quad[4] = {m.apply({c.x0, c.y0}), m.apply({c.x1, c.y0}), m.apply({c.x1, c.y1}), m.apply({c.x0, c.y1})};
  SDL_Rect storage;
  flushClear();
  out_->mapImage(pixels, at, area, toSource, quad, smooth, k, inLayer_ ? nullptr : clipRect(storage), !inLayer_);
}

void Renderer::fillPolygon(const Affine& m, std::span<const Point> pts, Color c, SmoothEdges smooth) {
  if (pts.size() < 3 || c.a <= 0 || preparing_) return;
  const SDL_Color k = toSdl(c);
  if (copier_ || log_) {
    std::vector<Point> onFrame;
    onFrame.reserve(pts.size());
    for (const Point& p : pts) onFrame.push_back(m.apply(p));
    if (log_) {
      log_->polygon(onFrame, k);
      return;
    }
    SDL_Rect storage;
    flushClear();
    out_->fillPolygon(onFrame, smooth, k, inLayer_ ? nullptr : clipRect(storage), !inLayer_);
    return;
  }
  std::vector<SDL_Vertex> v;
  v.reserve(pts.size());
  for (const Point& p : pts) v.push_back(vertex(m, p.x, p.y, k));
  std::vector<int> idx;
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::strokeRect(const Affine& m, double x, double y, double w, double h, double s, Color c) {
  if (s <= 0) return;
  // Centred on the edge, half inside and half outside.
  const double hs = s / 2;
  if (unrotated(m) && !inLayer_) {
    fillRect(m, x - hs, y - hs, w + s, s, c);
    fillRect(m, x - hs, y + h - hs, w + s, s, c);
    fillRect(m, x - hs, y + hs, s, h - s, c);
    fillRect(m, x + w - hs, y + hs, s, h - s, c);
    return;
  }
  if (w <= s || h <= s) {  // no hole
    fillRect(m, x - hs, y - hs, w + s, h + s, c);
    return;
  }
  // Turned, four corners and four sides between them, each smooth on the stroke's outer and inner edges and hard
  // where it meets the next: the cells of a 3 × 3 grid round its empty middle.
  const double xs[4] = {x - hs, x + hs, x + w - hs, x + w + hs}, ys[4] = {y - hs, y + hs, y + h - hs, y + h + hs};
  auto stroke = [](int column, int row) {
    return column >= 0 && column < 3 && row >= 0 && row < 3 && (column != 1 || row != 1);
  };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (!stroke(column, row)) continue;
      // Top, right, bottom and left: smooth unless another cell of the stroke lies across.
      const SmoothEdges smooth = SmoothEdges::where(
          {!stroke(column, row - 1), !stroke(column + 1, row), !stroke(column, row + 1), !stroke(column - 1, row)});
      fillRect(m, xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row], c, smooth);
    }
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
  SDL_Rect storage;
  // An empty mask lets nothing through.
  const SDL_Rect* r = clipRect(storage);
  if (log_) log_->clip(r);
  SDL_RenderSetClipRect(sdl_, r);
}

std::pair<int, int> Renderer::targetSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {w, h};
}

bool Renderer::coversFrame(const Affine& m, LocalBox box) const {
  const auto [w, h] = targetSize();
  return unrotated(m) && !inLayer_ && contains(snappedBox(m, box), SDL_Rect{0, 0, w, h});
}

std::size_t Renderer::scaledCopyBytes() const { return copies_ ? copies_->bytes() : 0; }

std::size_t Renderer::scaledCopiesOnTheirWay() const { return copies_ ? copies_->onTheirWay() : 0; }

bool Renderer::drawLayer(SDL_Surface* pixels, int x, int y, const std::function<void()>& draw) {
  if (!copier_) return false;
  flushClear();
  SoftwareCopier layer(pixels, x, y);
  out_ = &layer;
  inLayer_ = true;
  draw();
  inLayer_ = false;
  out_ = copier_.get();
  return true;
}

// Without a software target there is no copier, and the layer is not drawn.
void Renderer::copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y) {
  flushClear();
  if (copier_) copier_->copyLayer(layer, runs, x, y);
}

}  // namespace engine
