#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"
#include "tests/support/moving_parts.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::framesSinceShown;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::partState;
using testing_support::sixteenByNine;
using testing_support::WallSpan;
using testing_support::WorkedLayout;

namespace {

constexpr double kSpeed = 0.24414 * 1425;
constexpr double kPerFrame = kSpeed / 30;
// Box2D keeps positions in single precision.
constexpr double kPhysics = 1e-3;

// The block as it stands after the frames since the show, still on its first pass: its top edge at `top`.
void expectBlockOnItsFirstPass(LevelDriver& d, double top) {
  const double x = 1425 - framesSinceShown(d) * kPerFrame;
  const WallSpan block[] = {{"patrolBlock", x - 142.5, x + 142.5, top, top + 450}};
  expectSpans(d, block, kPhysics);
  EXPECT_NEAR(partState(d, "patrolBlock").vx, -kSpeed, kPhysics);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 279.3, 247.5},
                {"targetRing", 279.3, 247.5},
                {"finish", 1145.7, 207},
                {"coin1", 314.3, 297.5},
                {"coin2", 712.5, 790},
                {"coin3", 1105.7, 257},
                {"ground", 712.5, 905}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"hangingPillar", 605.625, 819.375, -3150, 450}},
     // The ground is drawn over the block, whose top 90 units alone stand above the visible bottom.
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1", "coin2", "coin3",
                "ground"}},
     .alsoExpect = [](LevelDriver& d) { expectBlockOnItsFirstPass(d, 810); }},
    // _xDif 2 and _yDif 100: the food stays where it is; the morp, coin2, coin3, the pillar's foot, the block
    // and the ground rise by _yDif.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 279.3, 247.5},
                {"finish", 1145.7, 107},
                {"coin1", 314.3, 297.5},
                {"coin2", 712.5, 690},
                {"coin3", 1105.7, 157},
                {"ground", 712.5, 805}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"hangingPillar", 605.625, 819.375, -3250, 350}},
     .alsoExpect = [](LevelDriver& d) { expectBlockOnItsFirstPass(d, 710); }},
};

class Level7Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level7Layout, WorkedPositions) { testing_support::expectWorkedLayout(7, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level7Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

}  // namespace
