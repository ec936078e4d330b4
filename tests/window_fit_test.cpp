#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/platform/window_fit.hpp"

namespace engine {
static void PrintTo(const DesktopRect& r, std::ostream* os) {
  *os << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}
}  // namespace engine

namespace {

using engine::DesktopRect;
using engine::FrameEdges;

struct FitCase {
  const char* what;
  int width, height;  // the client area asked for
  DesktopRect usable;
  FrameEdges frame;
  std::optional<DesktopRect> fitted;
};

constexpr DesktopRect kFullHd{0, 0, 1920, 1080};
constexpr FrameEdges kTitleBar{.top = 20, .left = 1, .bottom = 5, .right = 1};

TEST(WindowFit, TheWindowAndItsFrameLieInsideTheUsableArea) {
  const FitCase cases[] = {
      {"twice the desktop, under a title bar", 3840, 2160, kFullHd, kTitleBar, DesktopRect{22, 20, 1875, 1055}},
      {"as large as the desktop, under a title bar", 1920, 1080, kFullHd, kTitleBar, DesktopRect{22, 20, 1875, 1055}},
      {"room left for the frame", 1280, 720, kFullHd, kTitleBar, std::nullopt},
      {"the frame's room exactly", 1918, 1055, kFullHd, kTitleBar, std::nullopt},
      {"no frame: the whole usable area", 3840, 2160, kFullHd, {}, kFullHd},
      {"no frame, as large as the desktop", 1920, 1080, kFullHd, {}, std::nullopt},
      {"wider than the desktop's shape", 2340, 1080, {0, 0, 1024, 768}, {}, DesktopRect{0, 148, 1024, 472}},
      {"taller than the desktop's shape", 1000, 3000, kFullHd, kTitleBar, DesktopRect{784, 20, 351, 1055}},
      {"below a panel", 3840, 2160, {0, 32, 1920, 1048}, kTitleBar, DesktopRect{51, 52, 1818, 1023}},
      {"on a second display", 2560, 1440, {1920, 0, 1280, 1024}, {}, DesktopRect{1920, 152, 1280, 720}},
      // 1001 × (503 / 1001) falls a rounding error short of 503.
      {"a side that meets the edge meets it whole", 2002, 1001, {0, 0, 1920, 503}, {}, DesktopRect{457, 0, 1006, 503}},
      {"a frame larger than the desktop", 800, 600, {0, 0, 20, 20}, kTitleBar, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto fit = engine::fitOnDesktop(c.width, c.height, c.usable, c.frame);
    EXPECT_EQ(fit, c.fitted) << c.what;
    if (!fit) continue;
    EXPECT_GE(fit->x - c.frame.left, c.usable.x) << c.what;
    EXPECT_GE(fit->y - c.frame.top, c.usable.y) << c.what;
    EXPECT_LE(fit->x + fit->width + c.frame.right, c.usable.x + c.usable.width) << c.what;
    EXPECT_LE(fit->y + fit->height + c.frame.bottom, c.usable.y + c.usable.height) << c.what;
    EXPECT_NEAR(static_cast<double>(fit->width) / fit->height, static_cast<double>(c.width) / c.height, 0.01)
        << c.what << ": the shape is kept";
  }
}

}  // namespace
