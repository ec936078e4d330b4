#pragma once
#include "engine/display/color.hpp"
#include "engine/display/texture.hpp"
#include "engine/display/transform.hpp"

namespace engine {

class Renderer;

// A repeating image fill: the image, stretched over the rectangle at scale 1, is scaled by
// (scaleX, scaleY) about the centre and moved by (x, y) fractions of one tile, then repeated.
struct ImageFill {
  TexturePtr texture;
  double scaleX = 1, scaleY = 1;
  double x = 0, y = 0;
};

// The tiles of a fill over the local rectangle (0, 0)–(w, h), drawn through `m`; turned, smooth along the
// rectangle's edges if told.
void drawImageFill(Renderer& r, const Affine& m, double w, double h, const ImageFill& fill, Color mod, bool smoothEdges);

}  // namespace engine
