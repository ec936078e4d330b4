#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/smooth_edges.hpp"
#include "engine/display/transform.hpp"

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;
struct SDL_Point;

namespace engine {

// Drawing onto a software target, ARGB8888. Copies of rectangles 1:1 and filled rectangles make the pixels SDL's
// software renderer makes of them, by faster ways: a rectangle of a surface (colour and alpha modulated by `mod`,
// blended), an opaque one without blending and only the part that is not fully transparent gone through; fills
// blended where translucent. Convex polygons and images under any other map are drawn here by rows of pixels
// (spans.hpp), the pixels along their smooth edges by the share of them they cover; blended, or written as they
// are (`blend` false: what is drawn last stays, part-covered pixels laid over it). Everything is placed in the
// frame's pixels: a target that is a layer of the frame is told where its corner lies, so that it gets the very
// pixels the frame would. `clip` is the current clip rectangle, or null.
class SoftwareCopier {
public:
  explicit SoftwareCopier(SDL_Surface* target, int originX = 0, int originY = 0)
      : target_(target), originX_(originX), originY_(originY) {}

  // The rectangle `from` of `src`, whose runs are `runs`, with its corner at (x, y).
  void copy(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, int x, int y, const SDL_Color& mod, const SDL_Rect* clip);
  // Whether such a copy of an opaque rectangle onto `dst` writes every pixel of the target with opaque ones.
  bool coversTarget(bool opaque, const SDL_Rect& dst, const SDL_Color& mod, const SDL_Rect* clip) const;
  // What SDL's blended fill of a rectangle writes.
  void fill(SDL_Rect r, const SDL_Color& c, const SDL_Rect* clip);
  // A layer of the frame drawn unblended (by this class, on a target of its own), blended onto the target 1:1
  // with its corner at the frame's (x, y): its opaque pixels copied, its part-covered ones blended as they would
  // have been, drawn directly.
  void copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y);
  // A convex polygon in the target's pixels.
  void fillPolygon(std::span<const Point> polygon, SmoothEdges smooth, const SDL_Color& c, const SDL_Rect* clip, bool blend);
  // The image `area` onto the convex `polygon`: each pixel takes the image's pixel nearest to where `toSource` maps
  // its centre, inside `area`. The image's pixels are those of `src` (32 bits a pixel), whose corner lies at `corner`,
  // and fully transparent beyond them.
  void mapImage(SDL_Surface* src, const SDL_Point& corner, const SDL_Rect& area, const Affine& toSource,
                std::span<const Point> polygon, SmoothEdges smooth, const SDL_Color& mod, const SDL_Rect* clip, bool blend);

  SDL_Surface* target() const { return target_; }

private:
  // The 1:1 copy of `from` onto `dst`'s corner, when it is one this class writes itself; false for SDL's blit.
  bool blit1to1(SDL_Surface* src, const PixelRuns& runs, SDL_Rect from, SDL_Rect dst, const SDL_Color& mod,
                const SDL_Rect* clip);
  // The part of the frame the target holds, less what a clip leaves out.
  PixelBox drawable(const SDL_Rect* clip) const;
  // `draw` over the rows of the drawable part that the polygon spans, in bands side by side when they are many.
  void inBandsOf(std::span<const Point> polygon, const SDL_Rect* clip, const std::function<void(const PixelBox& rows)>& draw) const;
  // The target's pixel at the frame's (x, y).
  std::uint32_t* at(int x, int y) const;
  SDL_Surface* target_;
  int originX_, originY_;
};

}  // namespace engine
