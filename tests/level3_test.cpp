#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::WorkedLayout;

namespace {

constexpr double kFoodRadius = 0.03 * 900;
// Box2D moves a body at most 2 m a step: 60 m/s at 30 steps a second.
constexpr double kTopSpeed = 2 * 30 * 30;

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 1111.5, 225},
                {"finish", 1145.7, 675},
                {"coin1", 1061.5, 230},
                {"coin2", 498.75, 330},
                {"coin3", 1070.7, 630},
                {"wall", 0, 910}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"shelf", 1093.1, 1543.1, 343.1, 556.9}, {"leftWall", -35.6, 35.6, 0, 900}},
     .spanTolerance = kWorkedTolerance,
     .alsoExpect =
         [](LevelDriver& d) {
           // The food starts 18 units in from the shelf's left end and 118 above its top face.
           const auto shelf = d.level().wall("shelf")->contentBounds();
           EXPECT_NEAR(d.foodPlace().x - shelf.xMin, 18.4, kWorkedTolerance);
           EXPECT_NEAR(shelf.yMin - d.foodPlace().y, 118.1, kWorkedTolerance);
         }},
    {.screen = "WallsStandRightAfterTheFloorSensor",
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1", "coin2", "coin3",
                "ground"}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.level().wall("shelf")->rotation, 90);
           EXPECT_EQ(d.level().wall("leftWall")->rotation, 0);
         }},
    // _xDif 2 and _yDif 100: everything but coin2 and the left wall moves left by _xDif/2, everything but the
    // left wall up by _yDif.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 1110.5, 125},
                {"finish", 1144.7, 575},
                {"coin1", 1060.5, 130},
                {"coin2", 498.75, 230},
                {"coin3", 1069.7, 530}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"shelf", 1092.125, 1542.125, 243.125, 456.875}, {"leftWall", -35.625, 35.625, 0, 900}}},
};

class Level3Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level3Layout, WorkedPositions) { testing_support::expectWorkedLayout(3, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level3Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// ---------------------------------------------------------------------------------------------------------

TEST(Level3Flight, EveryPullFliesAtTheTopSpeedUnderLightGravity) {
  for (double length : {1.0, 150.0}) {
    LevelDriver d(3);
    d.shoot(pullFor(180, length));
    d.frame();
    const engine::Point v = d.h().rt().physics().linearVelocity(d.food());
    EXPECT_NEAR(std::hypot(v.x, v.y), kTopSpeed, 1e-3) << length;
    EXPECT_NEAR(d.h().rt().physics().gravity().y, 0.04 * 900, kTolerance);
  }
}

TEST(Level3Flight, ReleaseWithoutAPullDropsTheFoodOntoTheShelf) {
  LevelDriver d(3);
  const int lives = shell::game().lives;
  d.shoot({0, 0});
  d.h().runFor(4000);
  EXPECT_EQ(shell::game().lives, lives);
  EXPECT_GT(d.level().attempt().bounceCount, 1);
  // At rest on the top face: an attempt that ends nothing.
  EXPECT_NEAR(d.foodPlace().x, 1111.5, 1);
  EXPECT_NEAR(d.foodPlace().y, 343.125 - kFoodRadius, 1);
  EXPECT_EQ(d.level().attempt().canShoot, 0);
}

}  // namespace
