#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "shell/config.hpp"

namespace {

struct AreaCase {
  int pixelW, pixelH;  // upright
  int contentW, contentH;  // landscape
};

TEST(ContentArea, FollowsTheScreensProportions) {
  const AreaCase cases[] = {
      {1080, 1920, 1423, 800}, {720, 1280, 1423, 800}, {1536, 2048, 1200, 900}, {640, 960, 1200, 800},
      {480, 800, 1334, 800},   {1080, 2160, 1600, 800}, {800, 1280, 1280, 800},
      {1000, 1501, 1201, 800},  // just above 1.5: short side 800, long side rounded up
      {1001, 1500, 1200, 801},  // just below 1.5: long side 1200, short side rounded up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config::contentArea(c.pixelW, c.pixelH), std::make_pair(c.contentW, c.contentH))
        << c.pixelW << "x" << c.pixelH;
    // Landscape windows give the same area.
    EXPECT_EQ(config::contentArea(c.pixelH, c.pixelW), std::make_pair(c.contentW, c.contentH));
  }
}

struct ScaleCase {
  int pixelW, pixelH;
  bool doubleResolution;
};

TEST(Letterbox, ScaleAndDoubleResolutionChoice) {
  const ScaleCase cases[] = {{1920, 1080, true}, {2048, 1536, true}, {1280, 720, false}, {1280, 800, false}};
  for (const auto& c : cases) {
    const auto [cw, ch] = config::contentArea(c.pixelW, c.pixelH);
    const engine::Screen s = engine::letterbox(c.pixelW, c.pixelH, cw, ch);
    EXPECT_EQ(s.scale >= config::kDoubleResolutionScale, c.doubleResolution) << c.pixelW << "x" << c.pixelH;
    // The content fits and is centred; what is left over is a sliver.
    EXPECT_LE(cw * s.scale, c.pixelW + 1e-9);
    EXPECT_LE(ch * s.scale, c.pixelH + 1e-9);
    EXPECT_LT(std::abs(s.offsetX) + std::abs(s.offsetY), s.scale * 2);
  }
}

TEST(Letterbox, VisibleAreaOfA16To9Phone) {
  const engine::Screen s = engine::letterbox(1423, 800, 1423, 800);
  EXPECT_DOUBLE_EQ(s.scale, 1.0);
  EXPECT_DOUBLE_EQ(s.originX(), 0);
  EXPECT_DOUBLE_EQ(s.visibleWidth(), 1423);
  EXPECT_DOUBLE_EQ(s.visibleHeight(), 800);
  // A screen wider than the content shows some of the area left of 0.
  const engine::Screen wide = engine::letterbox(1500, 800, 1423, 800);
  EXPECT_LT(wide.originX(), 0);
  EXPECT_DOUBLE_EQ(wide.visibleWidth(), 1500);
  const auto p = wide.pixelsToContent(0, 0);
  EXPECT_DOUBLE_EQ(p.x, wide.originX());
}

}  // namespace
