#pragma once
#include <span>
#include <vector>

#include "engine/display/color.hpp"
#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

struct SDL_Renderer;

namespace engine {

// Draws in local coordinates mapped to pixels by an affine map; everything becomes triangles,
// so rotated and scaled objects need no special cases.
class Renderer {
public:
  explicit Renderer(SDL_Renderer* sdl) : sdl_(sdl) {}
  SDL_Renderer* sdl() const { return sdl_; }

  void clear(Color c);
  void fillRect(const Affine& m, double x, double y, double w, double h, Color c);
  // Draws the texture's pixel rectangle (u0, v0)–(u1, v1) (fractions of the texture) onto the local rectangle.
  void drawTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0, double v0,
                   double u1, double v1, Color mod);
  void fillPolygon(const Affine& m, std::span<const Point> points, Color c);  // convex
  void strokeRect(const Affine& m, double x, double y, double w, double h, double stroke, Color c);
  void drawSegment(const Affine& m, Point a, Point b, double width, Color c);

  void pushClip(const Affine& m, double x, double y, double w, double h);
  void popClip();

private:
  void applyClip();
  SDL_Renderer* sdl_;
  struct ClipRect {
    int x, y, w, h;
  };
  std::vector<ClipRect> clips_;
};

}  // namespace engine
