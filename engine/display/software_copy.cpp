#include "engine/display/software_copy.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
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

// Goes through the runs of `src` that fall on `dst` (1:1, already cut to the target and the clip), handing each
// run's pixels, source and destination, to `onOpaque(in, out, n)` or `onPartial(in, out, n)`.
template <class Opaque, class Partial>
void eachRun(const SDL_Surface* src, const PixelRuns& runs, const SDL_Rect& from, SDL_Surface* target, const SDL_Rect& dst,
             Opaque onOpaque, Partial onPartial) {
  for (int j = 0; j < dst.h; ++j) {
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

// A run's pixels through SDL's modulated blend.
auto modulatedBlend(const SDL_PixelFormat* f, const SDL_Color& mod) {
  const ModulatedBlend blend{Channels{f}, (mod.r & mod.g & mod.b) != 255, mod.a != 255, mod.r, mod.g, mod.b, mod.a};
  return [blend](const Uint32* in, Uint32* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = blend(in[i], out[i]);
  };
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

}  // namespace

bool SoftwareCopier::coversTarget(const Texture& texture, const SDL_Rect& dst, const SDL_Color& mod,
                                  const SDL_Rect* clip) const {
  return !clip && texture.opaque() && opaqueWhite(mod) && contains(dst, SDL_Rect{0, 0, target_->w, target_->h});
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

void SoftwareCopier::copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Rect from{0, 0, layer->w, layer->h}, dst{x, y, layer->w, layer->h};
  if (blit1to1(layer, runs, from, dst, white, nullptr)) return;
  SDL_SetClipRect(target_, nullptr);
  prepare(layer, white, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(layer, &from, target_, &dst);
}

void SoftwareCopier::copy(const Texture& texture, const SDL_Rect& srcRect, const SDL_Rect& dstRect, const SDL_Color& mod,
                          const SDL_Rect* clip) {
  SDL_Surface* pixels = texture.surface();
  if (!pixels) return;
  // Blending an opaque pixel writes it as it is.
  const SDL_BlendMode blend = texture.opaque() && opaqueWhite(mod) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_Rect src = srcRect, dst = dstRect;
  if (src.w == dst.w && src.h == dst.h) {
    if (blit1to1(pixels, texture.runs(), src, dst, mod, clip)) return;
    SDL_SetClipRect(target_, clip);
    prepare(pixels, mod, blend);
    SDL_BlitSurface(pixels, &src, target_, &dst);
    return;
  }
  const ScaledCopy* c = copies_.get(texture, pixels, src.x, src.y, src.w, src.h, dst.w, dst.h);
  SDL_Rect whole{0, 0, dst.w, dst.h};
  if (c && !contains(SDL_Rect{0, 0, target_->w, target_->h}, dst)) {
    // SDL scales a copy that crosses the target's edge on its own, then copies it 1:1.
    if (blit1to1(c->surface, c->runs, whole, dst, mod, clip)) return;
    SDL_SetClipRect(target_, clip);
    prepare(c->surface, mod, blend);
    SDL_BlitSurface(c->surface, &whole, target_, &dst);
    return;
  }
  if (c && (!clip || contains(*clip, dst)) && plainFormat(c->surface->format) &&
      target_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // What SDL's scaling blit writes, from the scaled copy.
    const SDL_PixelFormat* f = c->surface->format;
    const auto blended = modulatedBlend(f, mod);
    if (opaqueWhite(mod))
      eachRun(c->surface, c->runs, whole, target_, dst,
              [f](const Uint32* in, Uint32* out, int n) { copyOpaque(f, in, out, n); }, blended);
    else
      eachRun(c->surface, c->runs, whole, target_, dst, blended, blended);
    return;
  }
  // A scaled blit cut by a clip rectangle samples the cut source: only SDL's own blit gives its pixels.
  SDL_SetClipRect(target_, clip);
  prepare(pixels, mod, SDL_BLENDMODE_BLEND);
  SDL_BlitScaled(pixels, &src, target_, &dst);
}

}  // namespace engine
