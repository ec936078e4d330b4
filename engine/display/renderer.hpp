#pragma once
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/display/color.hpp"
#include "engine/display/pixel_runs.hpp"
#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SoftwareCopier;

// Draws in local coordinates mapped to pixels by an affine map; everything becomes triangles, so rotated and
// scaled objects need no special cases. An unrotated textured quad is snapped to whole pixels where its size
// is a whole number of them (float corners would make it a pixel short).
//
// On a software target (given at construction) the draws SDL's software renderer would turn into copies of
// rectangles are copied here instead, to the same pixels but by faster ways: opaque images without blending,
// only the part of an image that is not transparent, scaled images from kept scaled copies, the clear left
// out when an opaque image covers the frame. Reference drawing turns all of that off.
class Renderer {
public:
  explicit Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  SDL_Renderer* sdl() const { return sdl_; }

  // Every draw through SDL's own general path, as SDL draws it: what the shortcuts must match pixel for pixel.
  void setReferenceDrawing(bool on) { reference_ = on; }
  // Whether the shortcuts of software drawing are taken.
  bool drawsInSoftware() const { return copier_ && !reference_; }

  // A frame, cleared to `c` (or covered by what is drawn first); ended before its pixels are read or shown.
  void beginFrame(Color c);
  void endFrame();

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
  bool clipped() const { return !clips_.empty(); }

  // The frame's size in pixels.
  std::pair<int, int> targetSize() const;

  // Draws `draw` into an off-screen layer, unblended (what is drawn last is what stays), at the frame's positions
  // less (x, y): the layer's w × h pixels, ARGB8888, transparent where nothing was drawn. Null if none can be made.
  SDL_Surface* drawLayer(int x, int y, int w, int h, const std::function<void()>& draw);
  // A layer onto the frame, 1:1 and blended, its corner at (x, y).
  void copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y);

private:
  void flushClear();
  void applyClip();
  void geometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount);
  SDL_Renderer* sdl_;
  std::unique_ptr<SoftwareCopier> copier_;
  bool reference_ = false;
  bool clearPending_ = false;
  Color clearColor_;
  struct ClipRect {
    int x, y, w, h;
  };
  std::vector<ClipRect> clips_;
  bool inLayer_ = false;
  int layerX_ = 0, layerY_ = 0;
};

}  // namespace engine
