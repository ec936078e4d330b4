#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::narrowerShorter;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::wallPoint;
using testing_support::WorkedLayout;
using testing_support::xWhereLineCrosses;
using testing_support::yWhereLineCrosses;

namespace {

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"targetRing", 712.5, 225},  // at the food's start
                {"finish", 712.5, 495},
                {"coin1", 826.5, 480},
                {"coin2", 940.5, 480},
                {"coin3", 802.5, 495},
                {"Arbold", 1026, 562.5}},
     .spans = {{"ledge", 427.5, 997.5, 234, 306}},
     .centres = {{"leftSlope", -156.75, 783}, {"rightSlope", 1581.75, 783}},
     .drawn = {{"wall", "bounce-wall", "bounce-wall", "bounce-wall", "player"}},
     .alsoExpect =
         [](LevelDriver& d) {
           // The start lies closer to the ledge than the food's radius: the food has been pushed onto its top.
           EXPECT_NEAR(d.foodPlace().x, 712.5, kTolerance);
           EXPECT_NEAR(d.foodPlace().y, 234 - 27, 0.5);
           // The slabs' inner faces, to the nearest unit: the bottom is open between x 565 and 860.
           const engine::Point left[] = {wallPoint(d, "leftSlope", 1, 0), wallPoint(d, "leftSlope", 1, 1)};
           const engine::Point right[] = {wallPoint(d, "rightSlope", 0, 0), wallPoint(d, "rightSlope", 0, 1)};
           EXPECT_NEAR(yWhereLineCrosses(left[0], left[1], 0), 335, 0.5);
           EXPECT_NEAR(xWhereLineCrosses(left[0], left[1], 900), 565, 0.5);
           EXPECT_NEAR(xWhereLineCrosses(right[0], right[1], 900), 860, 0.5);
           EXPECT_NEAR(yWhereLineCrosses(right[0], right[1], 1425), 335, 0.5);
         }},
    // 1200 by 800: 225 short of the design's width and 100 of its height. All but the right tree move left by
    // half the shortfall; the walls keep their heights.
    {.screen = "NarrowerShorter",
     .options = narrowerShorter(),
     .xDif = 225,
     .yDif = 100,
     .places = {{"player", 600, 125},
                {"finish", 600, 395},
                {"coin1", 714, 380},
                {"coin2", 828, 380},
                {"coin3", 690, 395},
                {"Arbold", 1026, 562.5}},
     .spans = {{"ledge", 315, 885, 234, 306}},
     .centres = {{"leftSlope", -269.25, 783}, {"rightSlope", 1469.25, 783}}},
};

class Level13Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level13Layout, WorkedPositions) { testing_support::expectWorkedLayout(13, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level13Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// Only where nothing is cropped does the food start close enough to the ledge to touch it.
TEST(Level13Play, FoodStartingOnTheLedgeCountsABounceThatTheLaunchForgets) {
  struct Case {
    const char* screen;
    HarnessOptions options;
    int bouncesBeforeTheShot;
  };
  const Case cases[] = {{"design", levelOptions(), 1}, {"16:9 phone", sixteenByNine(), 0}};
  for (const Case& c : cases) {
    LevelDriver d(13, c.options);
    EXPECT_EQ(d.level().attempt().bounceCount, c.bouncesBeforeTheShot) << c.screen;
    d.shoot(pullFor(60, 90));
    EXPECT_EQ(d.level().attempt().bounceCount, 0) << c.screen;
  }
}

struct OffFrameCase {
  const char* side;
  double fromDegrees, toDegrees;
  double sign;  // -1: the left edge, 1: the right
};

class Level13OffFrame : public testing::TestWithParam<OffFrameCase> {};

// The margin is 0.15w: a food beyond the usual 0.1w is still in play and drops its dots there.
TEST_P(Level13OffFrame, LifeLostAtTheFirstTickBeyondTheWiderMargin) {
  const OffFrameCase c = GetParam();
  // Distances out from the frame's middle on this side: the line lies 0.65w out, the usual one 0.6w.
  auto out = [&](double x) { return c.sign * (x - 1425 / 2.0); };
  const double line = 0.65 * 1425, usualLine = 0.6 * 1425;
  LevelDriver d(13);
  bool found = false;
  for (double degrees = c.fromDegrees; degrees <= c.toDegrees && !found; degrees += 5) {
    for (double length = 150; length <= 190 && !found; length += 20) {
      d.shoot(pullFor(degrees, length));
      const double launchedAt = d.h().now();
      const int lives = shell::game().lives;
      // The trail tick runs before the frame's physics step: it judges the place of the frame before.
      engine::Point seen = d.foodPlace();
      for (int i = 0; i < 300 && d.food() && shell::game().lives == lives; ++i) {
        seen = d.foodPlace();
        d.frame();
      }
      // A win or a food at rest: a new visit.
      if (shell::game().lives == lives) {
        d.restart();
        continue;
      }
      auto* group = d.object(d.level().attempt().TrailSwitch == 1 ? "trailGroup" : "trailGroup2");
      ASSERT_NE(group, nullptr);
      const auto& dots = static_cast<engine::Group*>(group)->children();
      const bool lostOffFrame = out(seen.x) > line && seen.y <= 900;
      const bool droppedBeyondTheUsualLine =
          std::any_of(dots.begin(), dots.end(), [&](const auto& dot) { return out(dot->x) > usualLine; });
      if (lostOffFrame && droppedBeyondTheUsualLine) {
        found = true;
        EXPECT_NEAR(std::remainder(d.h().now() - kFrameMs - launchedAt, 100), 0, 1e-6);
        EXPECT_TRUE(std::all_of(dots.begin(), dots.end(), [&](const auto& dot) { return out(dot->x) <= line; }));
      }
      d.waitUntilReady();
    }
  }
  EXPECT_TRUE(found) << c.side;
}

INSTANTIATE_TEST_SUITE_P(Edges, Level13OffFrame,
                         testing::Values(OffFrameCase{"left", 115, 135, -1}, OffFrameCase{"right", 45, 65, 1}),
                         [](const testing::TestParamInfo<OffFrameCase>& info) { return std::string(info.param.side); });

}  // namespace
