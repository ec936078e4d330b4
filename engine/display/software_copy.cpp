#include "engine/display/internal/software_copy.hpp"

#include <SDL.h>

#include "engine/display/internal/row_bands.hpp"
#include "engine/display/internal/spans.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace {

bool opaqueWhite(const SDL_Color& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The texture's state as SDL sets it on its pixels before each copy.
void prepare(SDL_Surface* s, const SDL_Color& mod, SDL_BlendMode blend) {
  SDL_SetSurfaceColorMod(s, mod.r, mod.g, mod.b);
  SDL_SetSurfaceAlphaMod(s, mod.a);
  SDL_SetSurfaceBlendMode(s, blend);
}

// A 32-bit pixel's channels by its format's masks.
struct Channels {
  const SDL_PixelFormat* f;
  Uint32 r(Uint32 p) const { return (p & f->Rmask) >> f->Rshift; }
  Uint32 g(Uint32 p) const { return (p & f->Gmask) >> f->Gshift; }
  Uint32 b(Uint32 p) const { return (p & f->Bmask) >> f->Bshift; }
  Uint32 a(Uint32 p) const { return f->Amask ? (p & f->Amask) >> f->Ashift : 255; }
  // The pixel made opaque in ARGB8888: what every blend of SDL's writes for a fully opaque source pixel.
  Uint32 opaque(Uint32 p) const { return 0xFF000000u | (r(p) << 16) | (g(p) << 8) | b(p); }
};

bool plainFormat(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0);
}

// SDL's blend of a per-pixel-alpha ABGR8888 pixel onto an ARGB8888 one, 1:1 and unmodulated (two channels at
// a time, in shifts of 8 rather than divisions by 255).
Uint32 shiftBlend(Uint32 s, Uint32 d) {
  const Uint32 alpha = s >> 24;
  Uint32 s1 = s & 0xff00ff;
  s1 = (s1 >> 16) | (s1 << 16);
  s &= 0xff00;
  Uint32 d1 = d & 0xff00ff;
  d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
  const Uint32 dalpha = alpha + ((d >> 24) * (alpha ^ 0xFF) >> 8);
  d &= 0xff00;
  d = (d + ((s - d) * alpha >> 8)) & 0xff00;
  return d1 | d | (dalpha << 24);
}

// SDL's generated blend with modulation, as its scaling blits and its modulated ones make it: colour and alpha
// modulated first, then the blend in whole numbers.
struct ModulatedBlend {
  Channels c;
  bool modColor, modAlpha;
  Uint32 mr, mg, mb, ma;

  Uint32 operator()(Uint32 px, Uint32 d) const {
    Uint32 r = c.r(px), g = c.g(px), b = c.b(px), a = c.a(px);
    if (modColor) r = r * mr / 255, g = g * mg / 255, b = b * mb / 255;
    if (modAlpha) a = a * ma / 255;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    const Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    return ((a + (255 - a) * da / 255) << 24) | ((r + (255 - a) * dr / 255) << 16) | ((g + (255 - a) * dg / 255) << 8) |
           (b + (255 - a) * db / 255);
  }
};

// Copies a run of fully opaque pixels, made opaque in ARGB8888 as every blend of SDL's writes them. Most of a
// frame's pixels pass here, four at a time where the processor has SSE2.
void copyOpaque(const SDL_PixelFormat* f, const Uint32* in, Uint32* out, int n) {
  const bool noAlpha = f->format == SDL_PIXELFORMAT_RGB888, swapped = f->format == SDL_PIXELFORMAT_ABGR8888;
  if (f->format == SDL_PIXELFORMAT_ARGB8888) {
    std::memcpy(out, in, static_cast<std::size_t>(n) * 4);
    return;
  }
  if (!noAlpha && !swapped) {
    const Channels c{f};
    for (int i = 0; i < n; ++i) out[i] = c.opaque(in[i]);
    return;
  }
  int i = 0;
#ifdef __SSE2__
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), green = _mm_set1_epi32(0xFF00);
  const __m128i low = _mm_set1_epi32(0xFF);
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (swapped)
      p = _mm_or_si128(_mm_or_si128(_mm_and_si128(p, green), _mm_and_si128(_mm_srli_epi32(p, 16), low)),
                       _mm_slli_epi32(_mm_and_si128(p, low), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(p, alpha));
  }
#endif
  for (; i < n; ++i) {
    const Uint32 p = in[i];
    out[i] = swapped ? 0xFF000000u | (p & 0xFF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) : p | 0xFF000000u;
  }
}

// The rows [rowFrom, rowTo) of eachRun.
template <class Opaque, class Partial>
void eachRunOfRows(const SDL_Surface* src, const PixelRuns& runs, const SDL_Rect& from, SDL_Surface* target, const SDL_Rect& dst,
                   Opaque& onOpaque, Partial& onPartial, int rowFrom, int rowTo) {
  for (int j = rowFrom; j < rowTo; ++j) {
    const int sy = from.y + j;
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (dst.y + j) * target->pitch) + dst.x - from.x;
    for (const PixelRuns::Run& run : runs.rows[static_cast<std::size_t>(sy)]) {
      const int x0 = std::max(run.x0, from.x), x1 = std::min(run.x1, from.x + dst.w);
      if (x1 <= x0) continue;
      if (run.opaque)
        onOpaque(in + x0, out + x0, x1 - x0);
      else
        onPartial(in + x0, out + x0, x1 - x0);
    }
  }
}

// Goes through the runs of `src` that fall on `dst` (1:1, already cut to the target and the clip), handing each
// run's pixels, source and destination, to `onOpaque(in, out, n)` or `onPartial(in, out, n)`; in bands of rows
// side by side when there are many.
template <class Opaque, class Partial>
void eachRun(const SDL_Surface* src, const PixelRuns& runs, const SDL_Rect& from, SDL_Surface* target, const SDL_Rect& dst,
             Opaque onOpaque, Partial onPartial) {
  inRowBands(dst.h, static_cast<std::size_t>(dst.w), [&](int rowFrom, int rowTo) {
    eachRunOfRows(src, runs, from, target, dst, onOpaque, onPartial, rowFrom, rowTo);
  });
}

// x / 255 exactly, for x up to 255 · 255.
Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// A row through SDL's modulated blend, four pixels at a time where the processor has SSE2 and the source's channels
// are the bytes of ARGB8888 or ABGR8888. Each step of the blend's is taken whatever the modulation, which changes
// nothing where it is 255: x · 255 / 255 is x, and a transparent pixel leaves what lies under it as it is.
void modulatedRow(const ModulatedBlend& blend, const Uint32* in, Uint32* out, int n) {
  int i = 0;
#ifdef __SSE2__
  const Uint32 format = blend.c.f->format;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) {
    const bool swapped = format == SDL_PIXELFORMAT_ABGR8888;
    // 16-bit lanes of two pixels, blue, green, red and alpha each.
    const auto m = [&](Uint32 v, bool on) { return static_cast<short>(on ? v : 255); };
    const short mb = m(blend.mb, blend.modColor), mg = m(blend.mg, blend.modColor), mr = m(blend.mr, blend.modColor);
    const short ma = m(blend.ma, blend.modAlpha);
    const __m128i mod = _mm_set_epi16(ma, mr, mg, mb, ma, mr, mg, mb);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto div = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
    const auto two = [&](__m128i s, __m128i d) {
      if (swapped) s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
      s = div(_mm_mullo_epi16(s, mod));
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      s = _mm_or_si128(_mm_andnot_si128(alphaLanes, div(_mm_mullo_epi16(s, a))), _mm_and_si128(alphaLanes, s));
      return _mm_add_epi16(s, div(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
      const __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) out[i] = blend(in[i], out[i]);
}

// A run's pixels through SDL's modulated blend.
auto modulatedBlend(const SDL_PixelFormat* f, const SDL_Color& mod) {
  const ModulatedBlend blend{Channels{f}, (mod.r & mod.g & mod.b) != 255, mod.a != 255, mod.r, mod.g, mod.b, mod.a};
  return [blend](const Uint32* in, Uint32* out, int n) { modulatedRow(blend, in, out, n); };
}

// A colour over an ARGB8888 pixel as SDL's blended fill writes it: each channel becomes d·(255 − a)/255 plus the
// colour's own share (c·a/255, and a itself for alpha), in whole numbers.
struct Over {
  Uint32 inva, r, g, b, a;
  explicit Over(const SDL_Color& c)
      : inva(255u - c.a), r(Uint32{c.r} * c.a / 255u), g(Uint32{c.g} * c.a / 255u), b(Uint32{c.b} * c.a / 255u), a(c.a) {}
  Uint32 operator()(Uint32 d) const {
    return ((div255(inva * (d >> 24)) + a) << 24) | ((div255(inva * ((d >> 16) & 0xFF)) + r) << 16) |
           ((div255(inva * ((d >> 8) & 0xFF)) + g) << 8) | (div255(inva * (d & 0xFF)) + b);
  }
};

// SDL's blended fill of an ARGB8888 row, eight channels at a time where the processor has SSE2.
void blendFill(Uint32* out, int n, const SDL_Color& c) {
  const Over over(c);
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i factor = _mm_set1_epi16(static_cast<short>(over.inva));
  const __m128i add = _mm_set_epi16(static_cast<short>(over.a), static_cast<short>(over.r), static_cast<short>(over.g),
                                    static_cast<short>(over.b), static_cast<short>(over.a), static_cast<short>(over.r),
                                    static_cast<short>(over.g), static_cast<short>(over.b));
  auto blend = [&](__m128i d) {
    const __m128i x = _mm_mullo_epi16(d, factor);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), add);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo = blend(_mm_unpacklo_epi8(p, zero)), hi = blend(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = over(out[i]);
}

Uint32 argb(const SDL_Color& c) { return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// A pixel of colour `c` of which a smooth edge covers `cover` (1–254 of 255): blended over what lies there. Written
// unblended, it is laid over what an earlier piece of the same drawing left, or written as it is where nothing
// was: a layer drawn so and then blended onto the frame (copyLayer) gives the pixels of the drawing blended
// directly, as long as what lies under a part-covered pixel is either nothing or opaque.
void coverPixel(Uint32& out, SDL_Color c, std::uint8_t cover, bool blend) {
  c.a = static_cast<Uint8>((c.a * cover + 127) / 255);
  out = !blend && (out >> 24) == 0 ? argb(c) : Over(c)(out);
}

// The pixels of a run with their coverage: `whole(i)` for those covered whole, `part(i, cover)` for the rest that
// show at all.
template <class Whole, class Part>
void byCoverage(const std::uint8_t* coverage, int n, Whole whole, Part part) {
  for (int i = 0; i < n; ++i) {
    if (coverage[i] == 255)
      whole(i);
    else if (coverage[i] != 0)
      part(i, coverage[i]);
  }
}

// The whole number at or below v, without a call to floor for each pixel.
int floorOf(double v) {
  const int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}

// A row of pixels of format `f` onto ARGB8888 ones as a blended copy writes them: opaque ones copied, transparent
// ones left out, the rest blended.
void blendRow(const SDL_PixelFormat* f, const SDL_Color& mod, const Uint32* in, Uint32* out, int n) {
  const Channels c{f};
  if (!opaqueWhite(mod)) {
    modulatedRow(ModulatedBlend{c, (mod.r & mod.g & mod.b) != 255, mod.a != 255, mod.r, mod.g, mod.b, mod.a}, in, out, n);
    return;
  }
  const ModulatedBlend blend{c, false, false, 255, 255, 255, 255};
  for (int i = 0; i < n; ++i) {
    const Uint32 a = c.a(in[i]);
    if (a == 255)
      out[i] = c.opaque(in[i]);
    else if (a != 0)
      out[i] = blend(in[i], out[i]);
  }
}

// A pixel of format `f` modulated: each channel times the modulation's, in whole numbers.
SDL_Color modulated(const Channels& c, Uint32 px, const SDL_Color& mod) {
  return SDL_Color{static_cast<Uint8>(c.r(px) * mod.r / 255), static_cast<Uint8>(c.g(px) * mod.g / 255),
                   static_cast<Uint8>(c.b(px) * mod.b / 255), static_cast<Uint8>(c.a(px) * mod.a / 255)};
}

// A row of pixels of format `f`, modulated, written as they are in ARGB8888.
void writeRow(const SDL_PixelFormat* f, const SDL_Color& mod, const Uint32* in, Uint32* out, int n) {
  const Channels c{f};
  for (int i = 0; i < n; ++i) out[i] = argb(modulated(c, in[i], mod));
}

// The part of a 1:1 copy from (sx, sy) onto `dst` that lies on the target and inside the clip; false for none.
bool cut(SDL_Surface* target, const SDL_Rect* clip, SDL_Rect& from, SDL_Rect& dst) {
  SDL_Rect area{0, 0, target->w, target->h};
  if (clip && !SDL_IntersectRect(&area, clip, &area)) return false;
  SDL_Rect shown;
  if (!SDL_IntersectRect(&dst, &area, &shown)) return false;
  from.x += shown.x - dst.x, from.y += shown.y - dst.y;
  from.w = shown.w, from.h = shown.h;
  dst = shown;
  return true;
}


Uint32* rowOf(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

}  // namespace

bool SoftwareCopier::coversTarget(bool opaque, const SDL_Rect& dst, const SDL_Color& mod, const SDL_Rect* clip) const {
  return !clip && opaque && opaqueWhite(mod) && contains(dst, SDL_Rect{0, 0, target_->w, target_->h});
}

bool SoftwareCopier::blit1to1(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, SDL_Rect dst, const SDL_Color& mod,
                              const SDL_Rect* clip) {
  const SDL_PixelFormat* f = src->format;
  const bool plain = opaqueWhite(mod);
  // Unmodulated, every blend of SDL's copies an opaque pixel and leaves a transparent one; a partly transparent
  // one gets its per-format fast blend (only that of ABGR8888 is done here). Modulated, it is SDL's generated
  // blend whatever the format, but for an image without alpha, which fades by another blend of its own.
  const bool ours = plainFormat(f) && target_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                    (plain ? !runs.partial || f->format == SDL_PIXELFORMAT_ABGR8888 : f->Amask != 0);
  if (!ours) return false;
  dst.w = from.w, dst.h = from.h;
  if (!cut(target_, clip, from, dst)) return true;
  if (plain) {
    eachRun(src, runs, from, target_, dst, [f](const Uint32* in, Uint32* out, int n) { copyOpaque(f, in, out, n); },
            [](const Uint32* in, Uint32* out, int n) {
              for (int i = 0; i < n; ++i) out[i] = shiftBlend(in[i], out[i]);
            });
    return true;
  }
  const auto blended = modulatedBlend(f, mod);
  eachRun(src, runs, from, target_, dst, blended, blended);
  return true;
}

PixelBox SoftwareCopier::drawable(const SDL_Rect* clip) const {
  SDL_Rect area{originX_, originY_, target_->w, target_->h};
  if (clip && !SDL_IntersectRect(&area, clip, &area)) return {};
  return {area.x, area.y, area.w, area.h};
}

void SoftwareCopier::inBandsOf(std::span<const Point> polygon, const SDL_Rect* clip,
                               const std::function<void(const PixelBox& rows)>& draw) const {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Point& p : polygon) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  const PixelBox area = drawable(clip);
  // A row more on each side, as the spans take.
  const int top = std::max(area.y, static_cast<int>(std::floor(y0)) - 1);
  const int bottom = std::min(area.y + area.h, static_cast<int>(std::ceil(y1)) + 1);
  const int wide = std::min(area.x + area.w, static_cast<int>(std::ceil(x1))) - std::max(area.x, static_cast<int>(std::floor(x0)));
  if (bottom <= top || wide <= 0) return;
  inRowBands(bottom - top, static_cast<std::size_t>(wide),
             [&](int from, int to) { draw(PixelBox{area.x, top + from, area.w, to - from}); });
}

std::uint32_t* SoftwareCopier::at(int x, int y) const { return rowOf(target_, y - originY_) + (x - originX_); }

void SoftwareCopier::copy(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, int x, int y, const SDL_Color& mod,
                          const SDL_Rect* clip) {
  SDL_Rect dst{x - originX_, y - originY_, from.w, from.h};
  SDL_Rect shifted;
  if (clip) shifted = {clip->x - originX_, clip->y - originY_, clip->w, clip->h}, clip = &shifted;
  if (blit1to1(src, runs, from, dst, mod, clip)) return;
  SDL_SetClipRect(target_, clip);
  // Blending an opaque pixel writes it as it is.
  prepare(src, mod, runs.opaque && opaqueWhite(mod) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(src, &from, target_, &dst);
}

void SoftwareCopier::fill(SDL_Rect r, const SDL_Color& c, const SDL_Rect* clip) {
  const PixelBox b = drawable(clip);
  const SDL_Rect area{b.x, b.y, b.w, b.h};
  if (b.empty() || !SDL_IntersectRect(&r, &area, &r)) return;
  inRowBands(r.h, static_cast<std::size_t>(r.w), [&](int rowFrom, int rowTo) {
    for (int j = rowFrom; j < rowTo; ++j) {
      if (c.a == 255)
        SDL_memset4(at(r.x, r.y + j), 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b, static_cast<std::size_t>(r.w));
      else
        blendFill(at(r.x, r.y + j), r.w, c);
    }
  });
}

void SoftwareCopier::copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y) {
  SDL_Rect from{0, 0, layer->w, layer->h}, dst{x - originX_, y - originY_, layer->w, layer->h};
  if (!cut(target_, nullptr, from, dst)) return;
  auto opaque = [](const Uint32* in, Uint32* out, int n) { std::memcpy(out, in, static_cast<std::size_t>(n) * 4); };
  auto partial = [](const Uint32* in, Uint32* out, int n) {
    for (int i = 0; i < n; ++i) {
      const Uint32 p = in[i];
      out[i] = Over(SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)})(out[i]);
    }
  };
  eachRun(layer, runs, from, target_, dst, opaque, partial);
}

void SoftwareCopier::fillPolygon(std::span<const Point> polygon, SmoothEdges smooth, const SDL_Color& c, const SDL_Rect* clip,
                                 bool blend) {
  const Uint32 colour = argb(c);
  auto whole = [&](Uint32* out, int n) {
    if (blend && c.a != 255)
      blendFill(out, n, c);
    else
      SDL_memset4(out, colour, static_cast<std::size_t>(n));
  };
  inBandsOf(polygon, clip, [&](const PixelBox& rows) {
    forEachSpan(polygon, smooth, rows, [&](int y, int x0, int x1, const std::uint8_t* cover) {
      Uint32* out = at(x0, y);
      if (!cover) {
        whole(out, x1 - x0);
        return;
      }
      byCoverage(cover, x1 - x0, [&](int i) { whole(out + i, 1); },
                 [&](int i, std::uint8_t share) { coverPixel(out[i], c, share, blend); });
    });
  });
}

void SoftwareCopier::mapImage(SDL_Surface* src, const SDL_Point& corner, const SDL_Rect& area, const Affine& toSource,
                              std::span<const Point> polygon, SmoothEdges smooth, const SDL_Color& mod, const SDL_Rect* clip,
                              bool blend) {
  if (area.w <= 0 || area.h <= 0) return;
  const SDL_PixelFormat* f = src->format;
  auto whole = [&](const Uint32* in, Uint32* out, int n) {
    if (blend)
      blendRow(f, mod, in, out, n);
    else
      writeRow(f, mod, in, out, n);
  };
  inBandsOf(polygon, clip, [&](const PixelBox& rows) {
    std::vector<Uint32> texels;
    forEachSpan(polygon, smooth, rows, [&](int y, int x0, int x1, const std::uint8_t* cover) {
      texels.resize(static_cast<std::size_t>(x1 - x0));
      // Along a row the source point moves by a constant step from where the row's run begins.
      const Point start = toSource.apply({x0 + 0.5, y + 0.5});
      for (int k = 0; k < x1 - x0; ++k) {
        const int sx = std::clamp(floorOf(start.x + k * toSource.a), area.x, area.x + area.w - 1) - corner.x;
        const int sy = std::clamp(floorOf(start.y + k * toSource.b), area.y, area.y + area.h - 1) - corner.y;
        texels[static_cast<std::size_t>(k)] = sx >= 0 && sy >= 0 && sx < src->w && sy < src->h ? rowOf(src, sy)[sx] : 0;
      }
      Uint32* out = at(x0, y);
      if (!cover) {
        whole(texels.data(), out, x1 - x0);
        return;
      }
      const Channels c{f};
      const Uint32* in = texels.data();
      byCoverage(cover, x1 - x0, [&](int i) { whole(in + i, out + i, 1); },
                 [&](int i, std::uint8_t share) { coverPixel(out[i], modulated(c, in[i], mod), share, blend); });
    });
  });
}

}  // namespace engine
