/*
 * Fits the content area into the screen at one scale, centred.
 */
#include "engine/platform/screen.hpp"

#include <algorithm>

namespace engine {

Screen letterbox(int pixelWidth, int pixelHeight, int contentWidth, int contentHeight) {
  Screen s;
  s.pixelWidth = pixelWidth;
  s.pixelHeight = pixelHeight;
  s.contentWidth = contentWidth;
  s.contentHeight = contentHeight;
  // The tighter axis decides: 480x320 on 1280x720 gives 2.25, leaving offsetX 100 and offsetY 0.
  s.scale = std::min(static_cast<double>(pixelWidth) / contentWidth, static_cast<double>(pixelHeight) / contentHeight);
  s.offsetX = (pixelWidth - contentWidth * s.scale) / 2;
  s.offsetY = (pixelHeight - contentHeight * s.scale) / 2;
  return s;
}

}  // namespace engine
