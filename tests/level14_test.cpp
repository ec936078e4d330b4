#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::LevelDriver;
using testing_support::narrowerShorter;
using testing_support::wallPoint;
using testing_support::WorkedLayout;
using testing_support::xWhereLineCrosses;

namespace {

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 712.5, 675},
                {"finish", 712.5, 180},
                {"coin1", 605.625, 315},
                {"coin2", 598.5, 45},
                {"coin3", 643.5, 144}},
     .spans = {{"block", 676.875, 819.375, 279, 351}},
     .centres = {{"leftSlope", -139.65, 237.6}, {"rightSlope", 1564.65, 237.6}},
     .drawn = {{"wall", "bounce-wall", "bounce-wall", "bounce-wall", "player"}},
     .alsoExpect =
         [](LevelDriver& d) {
           // The slabs' inner faces, to the nearest unit: the way narrows from 1379 wide at the bottom to 539
           // at the top.
           const engine::Point left[] = {wallPoint(d, "leftSlope", 1, 0), wallPoint(d, "leftSlope", 1, 1)};
           const engine::Point right[] = {wallPoint(d, "rightSlope", 0, 0), wallPoint(d, "rightSlope", 0, 1)};
           EXPECT_NEAR(xWhereLineCrosses(left[0], left[1], 0), 443, 0.5);
           EXPECT_NEAR(xWhereLineCrosses(left[0], left[1], 900), 23, 0.5);
           EXPECT_NEAR(xWhereLineCrosses(right[0], right[1], 0), 982, 0.5);
           EXPECT_NEAR(xWhereLineCrosses(right[0], right[1], 900), 1402, 0.5);
         }},
    // 1200 by 800: 225 short of the design's width and 100 of its height. Everything moves left by half the
    // shortfall; the walls and the two lower coins keep their heights, so coin3 comes level with coin2.
    {.screen = "NarrowerShorter",
     .options = narrowerShorter(),
     .xDif = 225,
     .yDif = 100,
     .places = {{"player", 600, 575},
                {"finish", 600, 80},
                {"coin1", 493.125, 315},
                {"coin2", 486, 45},
                {"coin3", 531, 44}},
     .spans = {{"block", 564.375, 706.875, 279, 351}},
     .centres = {{"leftSlope", -252.15, 237.6}, {"rightSlope", 1452.15, 237.6}}},
};

class Level14Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level14Layout, WorkedPositions) { testing_support::expectWorkedLayout(14, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level14Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

}  // namespace
