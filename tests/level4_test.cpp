#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::sixteenByNine;
using testing_support::WorkedLayout;

namespace {

// The height of the ramp's upper long face (the rectangle's left edge as made, turned 60 degrees) at x.
double rampFaceAt(LevelDriver& d, double x) {
  auto* ramp = d.level().wall("ramp").get();
  const engine::Point a = ramp->localToContent({0, 0});
  const engine::Point b = ramp->localToContent({0, ramp->height()});
  return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 1318.1, 405},
                {"finish", 213.75, 738},
                {"coin1", 1318.1, 505},
                {"coin2", 997.5, 738},
                {"coin3", 313.75, 738},
                {"wall", 0, 910}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"hangingPillar", 997.5, 1140, 0, 675}},
     .alsoExpect =
         [](LevelDriver& d) {
           // The face rises at 30 degrees from the bottom edge at 0.75w to the right edge at 0.771h, 351 below
           // the food.
           EXPECT_NEAR(rampFaceAt(d, 1068.75), 900, kWorkedTolerance);
           EXPECT_NEAR(rampFaceAt(d, 1425), 694.3, kWorkedTolerance);
           EXPECT_NEAR(rampFaceAt(d, d.foodPlace().x) - d.foodPlace().y, 351, 0.5);
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 900, kTolerance);
         }},
    {.screen = "WallsStandRightAfterTheFloorSensor",
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1", "coin2", "coin3",
                "ground"}}},
    // _xDif 2 and _yDif 100: the morp and coin3 keep their x, everything else moves left by the whole _xDif;
    // the ground and the ramp sink half a _yDif below the visible bottom.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 1316.125, 305},
                {"finish", 213.75, 638},
                {"coin1", 1316.125, 405},
                {"coin2", 995.5, 638},
                {"coin3", 313.75, 638}},
     .spans = {{"hangingPillar", 995.5, 1138, -100, 575}},
     .alsoExpect =
         [](LevelDriver& d) {
           auto* ramp = d.level().wall("ramp").get();
           EXPECT_NEAR(ramp->x, 1351.75, kTolerance);
           EXPECT_NEAR(ramp->y, 850, kTolerance);
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 850, kTolerance);
           // The gap under the pillar stays a quarter of the frame's height above the visible bottom.
           EXPECT_NEAR(800 - d.level().wall("hangingPillar")->contentBounds().yMax, 0.25 * 900, kTolerance);
         }},
};

class Level4Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level4Layout, WorkedPositions) { testing_support::expectWorkedLayout(4, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level4Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

}  // namespace
