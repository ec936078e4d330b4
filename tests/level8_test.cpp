/*
 * Checks the layout of level 8, whose paddle is already moving when the driver hands the level
 * over. The fixed parts are compared with fixed numbers at the design size and on a 16:9 screen;
 * the paddle's place is worked out from the frames counted since the show, so the check does not
 * depend on how long the driver took to get there. A last test looks at the bonus label, which
 * needs the roll of seven.
 */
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
using testing_support::withBonusRoll;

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

TEST(Level8Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(8);
  const ObjectPlace places[] = {
      {"player", 1111.5, 225}, {"targetRing", 1111.5, 225}, {"finish", 1145.7, 720},
      {"coin1", 1011.5, 235},  {"coin2", 498.75, 275},      {"coin3", 1045.7, 680},
  };
  expectPlaces(d, places, kWorkedTolerance);
  // Turned upright: 0.5h across and 0.2w down, out of the right edge.
  const WallSpan shelf[] = {{"shelf", 1057.5, 1507.5, 307.5, 592.5}};
  expectSpans(d, shelf, kTolerance);
  EXPECT_EQ(d.level().wall("shelf")->rotation, 90);
  expectPaddleOnItsFirstClimb(d);
  EXPECT_EQ(shell::game().thisLevel, 8);
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1",
                                      "coin2", "coin3", "ground"}));
}

// _xDif 2 and _yDif 100: all but coin2 and the paddle move left by _xDif/2 and up by _yDif.
TEST(Level8Layout, SixteenByNineScreen) {
  LevelDriver d(8, sixteenByNine());
  ASSERT_TRUE(cropsBy(d, 2, 100));
  const ObjectPlace places[] = {
      {"player", 1110.5, 125}, {"finish", 1144.7, 620}, {"coin1", 1010.5, 135},
      {"coin2", 498.75, 175},  {"coin3", 1044.7, 580},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan shelf[] = {{"shelf", 1056.5, 1506.5, 207.5, 492.5}};
  expectSpans(d, shelf, kTolerance);
  // The paddle still starts from 900, not from the visible bottom at 800.
  expectPaddleOnItsFirstClimb(d);
}

TEST(Level8Layout, BonusLabelEndsBesideTheFood) {
  LevelDriver d(8, withBonusRoll());
  ASSERT_EQ(d.level().attempt()._ale, 7);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  const auto b = label->contentBounds();
  // The label is 350 wide and ends 25 left of the food, so it reaches from 736.5 to 1086.5.
  EXPECT_NEAR(b.xMax, 1111.5 - 25, kTolerance);
  EXPECT_NEAR(b.xMax - b.xMin, 250 * 1.4, kTolerance);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 225, kTolerance);
}

}  // namespace
