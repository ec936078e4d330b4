#pragma once
#include <optional>

namespace engine {

// A rectangle of the desktop, in pixels.
struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DesktopRect&) const = default;
};

// How far a window manager's frame (title bar, borders) reaches out from a window's client area.
struct FrameEdges {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a window's client area must go for it and its frame to lie inside the desktop's usable area: the largest
// size of the same shape that fits, centred there. None when the window fits as it is, so that the window
// manager's own placement stands, or when the frame leaves no room at all.
std::optional<DesktopRect> fitOnDesktop(int width, int height, const DesktopRect& usable, const FrameEdges& frame);

}  // namespace engine
