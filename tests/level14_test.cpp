#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

using testing_support::cropsBy;
using testing_support::drawnBetween;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::narrowerShorter;
using testing_support::ObjectPlace;
using testing_support::WallSpan;
using testing_support::wallPoint;
using testing_support::xWhereLineCrosses;

namespace {

TEST(Level14Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(14);
  const ObjectPlace places[] = {
      {"player", 712.5, 675}, {"finish", 712.5, 180}, {"coin1", 605.625, 315},
      {"coin2", 598.5, 45},   {"coin3", 643.5, 144},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan spans[] = {{"block", 676.875, 819.375, 279, 351}};
  expectSpans(d, spans, kTolerance);
  expectCentre(d, "leftSlope", -139.65, 237.6);
  expectCentre(d, "rightSlope", 1564.65, 237.6);
  // The slabs' inner faces, to the nearest unit: the way narrows from 1379 wide at the bottom to 539 at the top.
  const engine::Point left[] = {wallPoint(d, "leftSlope", 1, 0), wallPoint(d, "leftSlope", 1, 1)};
  const engine::Point right[] = {wallPoint(d, "rightSlope", 0, 0), wallPoint(d, "rightSlope", 0, 1)};
  EXPECT_NEAR(xWhereLineCrosses(left[0], left[1], 0), 443, 0.5);
  EXPECT_NEAR(xWhereLineCrosses(left[0], left[1], 900), 23, 0.5);
  EXPECT_NEAR(xWhereLineCrosses(right[0], right[1], 0), 982, 0.5);
  EXPECT_NEAR(xWhereLineCrosses(right[0], right[1], 900), 1402, 0.5);

  EXPECT_EQ(drawnBetween(d, "wall", "player"),
            (std::vector<std::string>{"wall", "bounce-wall", "bounce-wall", "bounce-wall", "player"}));
}

// 1200 by 800: 225 short of the design's width and 100 of its height. Everything moves left by half the
// shortfall; the walls and the two lower coins keep their heights, so coin3 comes level with coin2.
TEST(Level14Layout, NarrowerShorterScreen) {
  LevelDriver d(14, narrowerShorter());
  ASSERT_TRUE(cropsBy(d, 225, 100));
  const ObjectPlace places[] = {
      {"player", 600, 575}, {"finish", 600, 80}, {"coin1", 493.125, 315}, {"coin2", 486, 45}, {"coin3", 531, 44},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan spans[] = {{"block", 564.375, 706.875, 279, 351}};
  expectSpans(d, spans, kTolerance);
  expectCentre(d, "leftSlope", -252.15, 237.6);
  expectCentre(d, "rightSlope", 1452.15, 237.6);
}

}  // namespace
