#include "engine/display/software_copy.hpp"

#include <SDL.h>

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

// The part of a 1:1 copy that falls on the box `keep` of the source.
bool cropTo(const PixelBox& keep, SDL_Rect& src, SDL_Rect& dst) {
  const int x0 = std::max(src.x, keep.x), y0 = std::max(src.y, keep.y);
  const int x1 = std::min(src.x + src.w, keep.x + keep.w), y1 = std::min(src.y + src.h, keep.y + keep.h);
  if (x1 <= x0 || y1 <= y0) return false;
  dst.x += x0 - src.x, dst.y += y0 - src.y;
  src = {x0, y0, x1 - x0, y1 - y0};
  dst.w = src.w, dst.h = src.h;
  return true;
}

// What SDL's generated scaling blitters write for one pixel when blending (colour and alpha modulation first,
// then the blend in whole numbers), onto an ARGB8888 pixel.
struct ScaledBlend {
  const SDL_PixelFormat* f;
  bool modColor, modAlpha;
  Uint32 mr, mg, mb, ma;

  Uint32 operator()(Uint32 px, Uint32 d) const {
    Uint32 r = (px & f->Rmask) >> f->Rshift, g = (px & f->Gmask) >> f->Gshift, b = (px & f->Bmask) >> f->Bshift;
    Uint32 a = f->Amask ? (px & f->Amask) >> f->Ashift : 255;
    if (modColor) r = r * mr / 255, g = g * mg / 255, b = b * mb / 255;
    if (modAlpha) a = a * ma / 255;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    const Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    return ((a + (255 - a) * da / 255) << 24) | ((r + (255 - a) * dr / 255) << 16) | ((g + (255 - a) * dg / 255) << 8) |
           (b + (255 - a) * db / 255);
  }
};

bool blendableFormats(const SDL_PixelFormat* src, const SDL_PixelFormat* dst) {
  return src->BytesPerPixel == 4 && src->Rloss == 0 && src->Gloss == 0 && src->Bloss == 0 &&
         (src->Amask == 0 || src->Aloss == 0) && dst->format == SDL_PIXELFORMAT_ARGB8888;
}

// The scaled copy at `dst`, which lies inside the target and the clip: what SDL's scaling blit of the source
// writes there, pixel for pixel. Fully transparent pixels change nothing, fully opaque ones are copied.
void blendScaled(const ScaledCopy& c, SDL_Surface* target, const SDL_Rect& dst, const SDL_Color& mod) {
  const SDL_PixelFormat* f = c.surface->format;
  const ScaledBlend blend{f, (mod.r & mod.g & mod.b) != 255, mod.a != 255, mod.r, mod.g, mod.b, mod.a};
  const bool plain = !blend.modColor && !blend.modAlpha;
  const Uint32 amask = f->Amask;
  const PixelBox& v = c.visible;
  for (int y = v.y; y < v.y + v.h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c.surface->pixels) + y * c.surface->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (dst.y + y) * target->pitch) + dst.x;
    for (int x = v.x; x < v.x + v.w; ++x) {
      const Uint32 px = in[x];
      if (plain && amask) {
        const Uint32 a = px & amask;
        if (a == 0) continue;
        if (a != amask) {
          out[x] = blend(px, out[x]);
          continue;
        }
      }
      out[x] = plain ? 0xFF000000u | (((px & f->Rmask) >> f->Rshift) << 16) | (((px & f->Gmask) >> f->Gshift) << 8) |
                           ((px & f->Bmask) >> f->Bshift)
                     : blend(px, out[x]);
    }
  }
}

}  // namespace

bool SoftwareCopier::coversTarget(const Texture& texture, const SDL_Rect& dst, const SDL_Color& mod,
                                  const SDL_Rect* clip) const {
  return !clip && texture.opaque() && opaqueWhite(mod) && contains(dst, SDL_Rect{0, 0, target_->w, target_->h});
}

void SoftwareCopier::copy(const Texture& texture, const SDL_Rect& srcRect, const SDL_Rect& dstRect, const SDL_Color& mod,
                          const SDL_Rect* clip) {
  SDL_Surface* pixels = texture.surface();
  if (!pixels) return;
  // Blending an opaque pixel writes it as it is.
  const SDL_BlendMode blend = texture.opaque() && opaqueWhite(mod) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_SetClipRect(target_, clip);
  SDL_Rect src = srcRect, dst = dstRect;
  if (src.w == dst.w && src.h == dst.h) {
    if (!cropTo(texture.visible(), src, dst)) return;
    prepare(pixels, mod, blend);
    SDL_BlitSurface(pixels, &src, target_, &dst);
    return;
  }
  const ScaledCopy* c = copies_.get(texture, pixels, src.x, src.y, src.w, src.h, dst.w, dst.h);
  const bool inside = contains(SDL_Rect{0, 0, target_->w, target_->h}, dst);
  if (c && !inside) {
    // SDL scales a copy that crosses the target's edge on its own, then copies it 1:1.
    SDL_Rect whole{0, 0, dst.w, dst.h};
    if (!cropTo(c->visible, whole, dst)) return;
    prepare(c->surface, mod, blend);
    SDL_BlitSurface(c->surface, &whole, target_, &dst);
    return;
  }
  if (c && (!clip || contains(*clip, dst)) && blendableFormats(c->surface->format, target_->format)) {
    if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
    blendScaled(*c, target_, dst, mod);
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    return;
  }
  // A scaled blit cut by a clip rectangle samples the cut source: only SDL's own blit gives its pixels.
  prepare(pixels, mod, SDL_BLENDMODE_BLEND);
  SDL_BlitScaled(pixels, &src, target_, &dst);
}

}  // namespace engine
