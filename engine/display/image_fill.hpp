#pragma once
#include <array>
#include <memory>
#include <optional>

#include "engine/display/color.hpp"
#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

struct SDL_Texture;

namespace engine {

class Renderer;

// A repeating image fill: the image, stretched over the rectangle at scale 1, is scaled by
// (scaleX, scaleY) about the centre and moved by (x, y) fractions of one tile, then repeated.
struct ImageFill {
  TexturePtr texture;
  double scaleX = 1, scaleY = 1;
  double x = 0, y = 0;
};

// The tiles of a fill over the local rectangle (0, 0)–(w, h), drawn through `m`.
void drawImageFill(Renderer& r, const Affine& m, double w, double h, const ImageFill& fill, Color mod);

// A rotated fill costs the triangle rasterizer its whole area every frame. One that holds still and lets
// nothing through is drawn once into a layer and copied from there, to the same pixels; while it moves, or
// when it is see-through, faded or tinted, it is drawn directly.
class FillLayer {
public:
  FillLayer();
  ~FillLayer();
  FillLayer(const FillLayer&) = delete;
  FillLayer& operator=(const FillLayer&) = delete;

  // Draws the fill as drawImageFill does; false when it is to be drawn directly.
  bool draw(Renderer& r, const Affine& m, double w, double h, const ImageFill& fill, Color mod);

private:
  using Key = std::array<double, 15>;
  struct Layer;
  std::optional<Key> last_;
  std::unique_ptr<Layer> layer_;
};

}  // namespace engine
