#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_parts.hpp"

using testing_support::cropsBy;
using testing_support::drawnBetween;
using testing_support::framesSinceShown;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::ObjectPlace;
using testing_support::partState;
using testing_support::sixteenByNine;
using testing_support::WallSpan;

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

TEST(Level7Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(7);
  const ObjectPlace places[] = {
      {"player", 279.3, 247.5}, {"targetRing", 279.3, 247.5}, {"finish", 1145.7, 207}, {"coin1", 314.3, 297.5},
      {"coin2", 712.5, 790},    {"coin3", 1105.7, 257},       {"ground", 712.5, 905},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan pillar[] = {{"hangingPillar", 605.625, 819.375, -3150, 450}};
  expectSpans(d, pillar, kTolerance);
  expectBlockOnItsFirstPass(d, 810);
  EXPECT_EQ(shell::game().thisLevel, 7);
  // The ground is drawn over the block, whose top 90 units alone stand above the visible bottom.
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1",
                                      "coin2", "coin3", "ground"}));
}

// _xDif 2 and _yDif 100: the food stays where it is; the morp, coin2, coin3, the pillar's foot, the block and
// the ground rise by _yDif.
TEST(Level7Layout, SixteenByNineScreen) {
  LevelDriver d(7, sixteenByNine());
  ASSERT_TRUE(cropsBy(d, 2, 100));
  const ObjectPlace places[] = {
      {"player", 279.3, 247.5}, {"finish", 1145.7, 107}, {"coin1", 314.3, 297.5},
      {"coin2", 712.5, 690},    {"coin3", 1105.7, 157},  {"ground", 712.5, 805},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan pillar[] = {{"hangingPillar", 605.625, 819.375, -3250, 350}};
  expectSpans(d, pillar, kTolerance);
  expectBlockOnItsFirstPass(d, 710);
}

}  // namespace
