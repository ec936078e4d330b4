#pragma once
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/display/color.hpp"
#include "engine/display/pixel_runs.hpp"
#include "engine/display/smooth_edges.hpp"
#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine {

class DrawLog;
class ScaledCopies;
class SoftwareCopier;

// A rectangle in local coordinates, by its corners.
struct LocalBox {
  double x0, y0, x1, y1;
};

// A rectangle of a texture in fractions of its size.
struct TexturePart {
  double u0, v0, u1, v1;
};

// Draws in local coordinates mapped to pixels by an affine map. An unrotated image or rectangle is snapped to
// whole pixels where its size is a whole number of them (float corners would make it a pixel short); anything
// else becomes triangles. An image drawn at a size other than its own is filtered to that size first
// (filtered_scale), from its double-resolution twin where it would be enlarged well past its own pixels.
//
// On a software target (given at construction) unrotated images are copied 1:1 from their pixels or their
// filtered copies, and rectangles filled as rectangles; turned images and polygons are drawn here with smooth
// edges, each edge pixel by the share of it they cover. Shortcuts make the same pixels by faster ways: opaque
// images without blending, only the part of an image that is not transparent, filtered copies kept while the
// frames draw them (scaled_copies), the clear left out when an opaque image covers the frame, translucent fills
// blended here. Reference drawing turns all of that off and draws through SDL's own copies and fills, each filtered
// copy made afresh.
class Renderer {
public:
  explicit Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  SDL_Renderer* sdl() const { return sdl_; }

  // Every draw through SDL's own general path: what the shortcuts must match pixel for pixel.
  void setReferenceDrawing(bool on) { reference_ = on; }
  // Frames told to `log` instead of drawn, as SDL's general path would draw them (null: drawn).
  void setDrawLog(DrawLog* log) { log_ = log; }
  // Whether the shortcuts of software drawing are taken.
  bool drawsInSoftware() const { return copier_ && !reference_ && !log_ && !preparing_; }
  // What `draw` would draw made ready for the coming frames instead of drawn: the filtered copies of its images that
  // are decoded by now made on other threads, its texts rendered. Images drawn off the frame are made ready too.
  void prepare(const std::function<void()>& draw);

  // A frame, cleared to `c` (or covered by what is drawn first); ended before its pixels are read or shown.
  void beginFrame(Color c);
  void endFrame();

  void clear(Color c);
  // Turned, its edges are smoothed unless told otherwise.
  void fillRect(const Affine& m, double x, double y, double w, double h, Color c, SmoothEdges smooth = {});
  // Draws the texture's pixel rectangle (u0, v0)–(u1, v1) (fractions of the texture) onto the local rectangle.
  void drawTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0, double v0,
                   double u1, double v1, Color mod);
  // What drawTexture with these would draw scaled, made ready on another thread: an animation's coming frames.
  void prepareTexture(const Affine& m, double x, double y, double w, double h, const Texture& tex, double u0, double v0,
                      double u1, double v1);
  // Draws the whole texture onto the local rectangle `image`, of which only the part inside `cut`: a copy of a
  // repeating fill cut at the fill's edge, filtered as the whole copy is. Turned, it is smoothed along the cut's
  // edges if told (not where a stroke will lie over them), and hard where it meets the next copy.
  void drawTextureCut(const Affine& m, LocalBox image, LocalBox cut, const Texture& tex, Color mod, bool smoothCut);
  void fillPolygon(const Affine& m, std::span<const Point> points, Color c, SmoothEdges smooth = {});  // convex
  void strokeRect(const Affine& m, double x, double y, double w, double h, double stroke, Color c);
  void drawSegment(const Affine& m, Point a, Point b, double width, Color c);

  void pushClip(const Affine& m, double x, double y, double w, double h);
  void popClip();
  bool clipped() const { return !clips_.empty(); }

  // The frame's size in pixels.
  std::pair<int, int> targetSize() const;
  // Whether the local box drawn through `m` lies over the whole frame.
  bool coversFrame(const Affine& m, LocalBox box) const;
  // What the kept filtered copies hold, and how many asked for ahead are on their way.
  std::size_t scaledCopyBytes() const;
  std::size_t scaledCopiesOnTheirWay() const;

  // Draws `draw` into an off-screen layer of software drawing, unblended (what is drawn last is what stays): the
  // pixels of the frame from (x, y) that `layer` holds (ARGB8888, transparent), transparent where nothing was drawn.
  // False if it can't be drawn.
  bool drawLayer(SDL_Surface* layer, int x, int y, const std::function<void()>& draw);
  // A layer onto the frame, 1:1 and blended, its corner at (x, y).
  void copyLayer(SDL_Surface* layer, const PixelRuns& runs, int x, int y);

private:
  void drawImage(const Affine& m, LocalBox image, TexturePart part, LocalBox cut, const Texture& tex, Color mod, bool smoothCut);
  // The filtered copy that drawing `part` of `tex` onto `image` needs, made on another thread, if it is decoded.
  void prepareImage(const Affine& m, LocalBox image, TexturePart part, const Texture& tex);
  // Whether a box of the frame's pixels, or of pixels through `m` (its corners), lies off what can be drawn on.
  bool offFrame(const SDL_Rect& box) const;
  bool offFrame(const Affine& m, LocalBox box) const;
  // An unrotated image on a software target: `s` of `tex` drawn onto the frame's `d`, of which the part `c`.
  void copyToFrame(const Texture& tex, const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect& c, Color mod);
  // Any other image: `s` of `tex`, at w × h pixels, onto where the cut `c` of `image` lies, smooth along the edges
  // of `c` told (top, right, bottom, left).
  void drawTransformed(const Affine& m, LocalBox image, LocalBox c, SmoothEdges smooth, const Texture& tex, const SDL_Rect& s,
                       int w, int h, Color mod);
  const SDL_Rect* clipRect(SDL_Rect& storage) const;
  void flushClear();
  void applyClip();
  void geometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices, int indexCount);
  SDL_Renderer* sdl_;
  std::unique_ptr<SoftwareCopier> copier_;  // the frame's
  SoftwareCopier* out_ = nullptr;            // the frame's, or a layer's while it is drawn
  std::unique_ptr<ScaledCopies> copies_;
  bool reference_ = false;
  DrawLog* log_ = nullptr;
  bool preparing_ = false;
  bool clearPending_ = false;
  Color clearColor_;
  struct ClipRect {
    int x, y, w, h;
  };
  std::vector<ClipRect> clips_;
  bool inLayer_ = false;
};

}  // namespace engine
