#pragma once
#include <functional>
#include <utility>

#include "engine/display/transform.hpp"

namespace engine {

// How the content area lies on the screen: one scale on both axes, as large as fits, centred.
struct Screen {
  int pixelWidth = 0, pixelHeight = 0;
  int contentWidth = 0, contentHeight = 0;
  double scale = 1;             // pixels per content unit
  double offsetX = 0, offsetY = 0;  // pixels from the screen's corner to the content's origin
  // The screen's top-left corner in content coordinates (0 or negative).
  double originX() const { return -offsetX / scale; }
  double originY() const { return -offsetY / scale; }
  double visibleWidth() const { return contentWidth - 2 * originX(); }
  double visibleHeight() const { return contentHeight - 2 * originY(); }
  Affine contentToPixels() const { return Affine::translate(offsetX, offsetY) * Affine::scale(scale, scale); }
  Point pixelsToContent(double px, double py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
};

Screen letterbox(int pixelWidth, int pixelHeight, int contentWidth, int contentHeight);

// The game's rule for the content area, from the screen's size in pixels (landscape).
using ContentRule = std::function<std::pair<int, int>(int pixelWidth, int pixelHeight)>;

}  // namespace engine
