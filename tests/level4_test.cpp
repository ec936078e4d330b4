#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

using testing_support::cropsBy;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::ObjectPlace;
using testing_support::sixteenByNine;
using testing_support::WallSpan;

namespace {

// The height of the ramp's upper long face (the rectangle's left edge as made, turned 60 degrees) at x.
double rampFaceAt(LevelDriver& d, double x) {
  auto* ramp = d.level().wall("ramp").get();
  const engine::Point a = ramp->localToContent({0, 0});
  const engine::Point b = ramp->localToContent({0, ramp->height()});
  return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

TEST(Level4Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(4);
  const ObjectPlace places[] = {
      {"player", 1318.1, 405}, {"finish", 213.75, 738}, {"coin1", 1318.1, 505},
      {"coin2", 997.5, 738},   {"coin3", 313.75, 738},  {"wall", 0, 910},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan pillar[] = {{"hangingPillar", 997.5, 1140, 0, 675}};
  expectSpans(d, pillar, kTolerance);
  // The face rises at 30 degrees from the bottom edge at 0.75w to the right edge at 0.771h, 351 below the food.
  EXPECT_NEAR(rampFaceAt(d, 1068.75), 900, kWorkedTolerance);
  EXPECT_NEAR(rampFaceAt(d, 1425), 694.3, kWorkedTolerance);
  EXPECT_NEAR(rampFaceAt(d, d.foodPlace().x) - d.foodPlace().y, 351, 0.5);
  EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 900, kTolerance);
  EXPECT_EQ(shell::game().thisLevel, 4);
}

TEST(Level4Layout, WallsStandRightAfterTheFloorSensor) {
  LevelDriver d(4);
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1",
                                      "coin2", "coin3", "ground"}));
}

// _xDif 2 and _yDif 100: the morp and coin3 keep their x, everything else moves left by the whole _xDif;
// the ground and the ramp sink half a _yDif below the visible bottom.
TEST(Level4Layout, SixteenByNineScreen) {
  LevelDriver d(4, sixteenByNine());
  ASSERT_TRUE(cropsBy(d, 2, 100));
  const ObjectPlace places[] = {
      {"player", 1316.125, 305}, {"finish", 213.75, 638}, {"coin1", 1316.125, 405},
      {"coin2", 995.5, 638},     {"coin3", 313.75, 638},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan pillar[] = {{"hangingPillar", 995.5, 1138, -100, 575}};
  expectSpans(d, pillar, kTolerance);
  auto* ramp = d.level().wall("ramp").get();
  EXPECT_NEAR(ramp->x, 1351.75, kTolerance);
  EXPECT_NEAR(ramp->y, 850, kTolerance);
  EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 850, kTolerance);
  // The gap under the pillar stays a quarter of the frame's height above the visible bottom.
  EXPECT_NEAR(800 - d.level().wall("hangingPillar")->contentBounds().yMax, 0.25 * 900, kTolerance);
}

}  // namespace
