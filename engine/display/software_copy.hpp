#pragma once
#include "engine/display/scaled_copies.hpp"
#include "engine/display/texture.hpp"

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;

namespace engine {

// The copy of a texture's rectangle onto a rectangle of a software target, to the pixels SDL's software
// renderer makes of it (source and destination as it places them, the texture's colour and alpha modulated by
// `mod`, blended): an opaque image is copied without blending, only the part of an image that is not fully
// transparent is gone through, and a scaled one is drawn 1:1 from a kept scaled copy with SDL's own
// arithmetic of a scaled blend.
class SoftwareCopier {
public:
  explicit SoftwareCopier(SDL_Surface* target) : target_(target) {}

  // `clip`: the current clip rectangle, or null.
  void copy(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& mod, const SDL_Rect* clip);
  // An ARGB8888 layer with its runs, 1:1 and blended, its corner at (x, y); no clip.
  void copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y);
  // Whether that copy writes every pixel of the target with opaque ones.
  bool coversTarget(const Texture& texture, const SDL_Rect& dst, const SDL_Color& mod, const SDL_Rect* clip) const;

  SDL_Surface* target() const { return target_; }

private:
  // The 1:1 copy of `from` onto `dst`'s corner, when it is one this class writes itself; false for SDL's blit.
  bool blit1to1(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, SDL_Rect dst, const SDL_Color& mod,
                const SDL_Rect* clip);
  SDL_Surface* target_;
  ScaledCopies copies_;
};

}  // namespace engine
