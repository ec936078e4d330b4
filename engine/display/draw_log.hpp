#pragma once
#include <span>

#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

struct SDL_Color;
struct SDL_Rect;

namespace engine {

// What each frame draws, told in the frame's pixels instead of drawn, as SDL's plain calls would draw it: for a
// program that draws the same frames without the engine (the benchmarks' yardstick).
class DrawLog {
public:
  virtual ~DrawLog() = default;
  virtual void frame(const SDL_Color& clear) = 0;
  // The pixels `part` of `t` onto a box of w × h pixels centred on `centre`, turned `degrees` clockwise about it.
  virtual void image(const Texture& t, const SDL_Rect& part, Point centre, double w, double h, double degrees,
                     const SDL_Color& mod) = 0;
  virtual void rect(const SDL_Rect& r, const SDL_Color& c) = 0;
  // A convex polygon, its corners in pixels.
  virtual void polygon(std::span<const Point> corners, const SDL_Color& c) = 0;
  // What is drawn from now on is cut to `r`; null: to nothing but the frame.
  virtual void clip(const SDL_Rect* r) = 0;
};

}  // namespace engine
