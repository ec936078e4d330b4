#pragma once
#include "engine/display/pixel_runs.hpp"

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;

namespace engine {

// Copies onto a software target, to the pixels SDL's software renderer makes of them but by faster ways: a
// rectangle of a surface 1:1 (colour and alpha modulated by `mod`, blended), an opaque one without blending and
// only the part that is not fully transparent gone through; and filled rectangles, blended where translucent.
// `clip` is the current clip rectangle, or null.
class SoftwareCopier {
public:
  explicit SoftwareCopier(SDL_Surface* target) : target_(target) {}

  // The rectangle `from` of `src`, whose runs are `runs`, with its corner at (x, y).
  void copy(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, int x, int y, const SDL_Color& mod, const SDL_Rect* clip);
  // Whether such a copy of an opaque rectangle onto `dst` writes every pixel of the target with opaque ones.
  bool coversTarget(bool opaque, const SDL_Rect& dst, const SDL_Color& mod, const SDL_Rect* clip) const;
  // What SDL's blended fill of a rectangle writes; false when it is SDL's to do (a target of another format).
  bool fill(SDL_Rect r, const SDL_Color& c, const SDL_Rect* clip);

  SDL_Surface* target() const { return target_; }

private:
  // The 1:1 copy of `from` onto `dst`'s corner, when it is one this class writes itself; false for SDL's blit.
  bool blit1to1(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, SDL_Rect dst, const SDL_Color& mod,
                const SDL_Rect* clip);
  SDL_Surface* target_;
};

}  // namespace engine
