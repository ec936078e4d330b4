#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"
#include "tests/support/moving_parts.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::framesSinceShown;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::partState;
using testing_support::sixteenByNine;
using testing_support::WallSpan;
using testing_support::withBonusRoll;
using testing_support::WorkedLayout;

namespace {

constexpr double kSpeed = 0.32552 * 900;
constexpr double kPerFrame = kSpeed / 30;
// Box2D keeps positions in single precision.
constexpr double kPhysics = 1e-3;

// The paddle along the left edge, on its first climb from a centre at y = h.
void expectPaddleOnItsFirstClimb(LevelDriver& d) {
  // y grows downwards, so a climb is subtracted and the speed is negative. After 10 frames the
  // centre is at 900 - 97.656 = 802.344 and the paddle spans 667.344 to 937.344.
  const double y = 900 - framesSinceShown(d) * kPerFrame;
  const WallSpan paddle[] = {{"wall3", 0, 71.25, y - 135, y + 135}};
  expectSpans(d, paddle, kPhysics);
  EXPECT_NEAR(partState(d, "wall3").vy, -kSpeed, kPhysics);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 1111.5, 225},
                {"targetRing", 1111.5, 225},
                {"finish", 1145.7, 720},
                {"coin1", 1011.5, 235},
                {"coin2", 498.75, 275},
                {"coin3", 1045.7, 680}},
     .placeTolerance = kWorkedTolerance,
     // Turned upright: 0.5h across and 0.2w down, out of the right edge.
     .spans = {{"shelf", 1057.5, 1507.5, 307.5, 592.5}},
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1", "coin2", "coin3",
                "ground"}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.level().wall("shelf")->rotation, 90);
           expectPaddleOnItsFirstClimb(d);
         }},
    // _xDif 2 and _yDif 100: all but coin2 and the paddle move left by _xDif/2 and up by _yDif.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 1110.5, 125},
                {"finish", 1144.7, 620},
                {"coin1", 1010.5, 135},
                {"coin2", 498.75, 175},
                {"coin3", 1044.7, 580}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"shelf", 1056.5, 1506.5, 207.5, 492.5}},
     .alsoExpect = expectPaddleOnItsFirstClimb},
    // The bonus label ends beside the food.
    {.screen = "BonusRoll",
     .options = withBonusRoll(),
     .alsoExpect =
         [](LevelDriver& d) {
           const auto b = testing_support::bonusLabelBounds(d);
           EXPECT_NEAR(b.xMax, 1111.5 - 25, kTolerance);
           EXPECT_NEAR(b.xMax - b.xMin, 250 * 1.4, kTolerance);
           EXPECT_NEAR((b.yMin + b.yMax) / 2, 225, kTolerance);
         }},
};

class Level8Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level8Layout, WorkedPositions) { testing_support::expectWorkedLayout(8, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level8Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

}  // namespace
