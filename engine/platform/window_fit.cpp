#include "engine/platform/window_fit.hpp"

#include <algorithm>

#include "engine/platform/screen.hpp"

namespace engine {

std::optional<DesktopRect> fitOnDesktop(int width, int height, const DesktopRect& usable, const FrameEdges& frame) {
  const int roomWidth = usable.width - frame.left - frame.right;
  const int roomHeight = usable.height - frame.top - frame.bottom;
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0 || (width <= roomWidth && height <= roomHeight))
    return std::nullopt;
  const double s = letterbox(roomWidth, roomHeight, width, height).scale;
  // The side that meets the room's edge meets it exactly, not a rounding error short of it.
  const auto side = [s](int length, int room) { return std::clamp(static_cast<int>(length * s + 1e-9), 1, room); };
  const int w = side(width, roomWidth), h = side(height, roomHeight);
  return DesktopRect{usable.x + frame.left + (roomWidth - w) / 2, usable.y + frame.top + (roomHeight - h) / 2, w, h};
}

}  // namespace engine
