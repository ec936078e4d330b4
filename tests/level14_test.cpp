#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

using testing_support::drawnBetween;
using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::ObjectPlace;
using testing_support::Outcome;
using testing_support::pullFor;
using testing_support::WallSpan;
using testing_support::wallPoint;
using testing_support::xWhereLineCrosses;

namespace {

constexpr double kFrameMs = 1000.0 / 30;
constexpr double kTolerance = 1e-6;
const std::vector<std::string> kWalls{"block", "leftSlope", "rightSlope"};

HarnessOptions withLives(int lives) { return levelOptions({{"lives.data", std::to_string(lives)}}); }

void expectCentre(LevelDriver& d, const std::string& wall, double x, double y) {
  auto* rect = d.level().wall(wall).get();
  ASSERT_NE(rect, nullptr) << wall;
  EXPECT_NEAR(rect->x, x, kTolerance) << wall;
  EXPECT_NEAR(rect->y, y, kTolerance) << wall;
}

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
  HarnessOptions o = levelOptions();
  o.content = {{1200, 800}};
  LevelDriver d(14, o);
  ASSERT_EQ(d.level().frame()._xDif, 225);
  ASSERT_EQ(d.level().frame()._yDif, 100);
  const ObjectPlace places[] = {
      {"player", 600, 575}, {"finish", 600, 80}, {"coin1", 493.125, 315}, {"coin2", 486, 45}, {"coin3", 531, 44},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan spans[] = {{"block", 564.375, 706.875, 279, 351}};
  expectSpans(d, spans, kTolerance);
  expectCentre(d, "leftSlope", -252.15, 237.6);
  expectCentre(d, "rightSlope", 1452.15, 237.6);
}

TEST(Level14Layout, BonusLabelBesideTheFood) {
  HarnessOptions o = levelOptions();
  o.seed = testing_support::seedRollingSeven();
  LevelDriver d(14, o);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->x, 737.5, kTolerance);
  EXPECT_NEAR(label->y, 675, kTolerance);
  EXPECT_NEAR(label->anchorX, 0, kTolerance);
  EXPECT_NEAR(label->anchorY, 0.5, kTolerance);
}

TEST(Level14Play, SearchFindsAWinningShotAroundTheBlock) {
  LevelDriver d(14);
  Flight won;
  const auto pull = d.findWinningPull(
      {.minDegrees = 60, .maxDegrees = 120, .degreeStep = 10, .minLength = 150, .maxLength = 210, .lengthStep = 20},
      &won);
  ASSERT_TRUE(pull.has_value());
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.thisLevel, 14);
  EXPECT_EQ(g.starsWin, won.stars);
  EXPECT_EQ(g.karmaPoints, play::creditsFor(won.stars, d.level().attempt()._ale));
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

TEST(Level14Play, ShotStraightUpMeetsTheBlockAndCostsOneLife) {
  LevelDriver d(14, withLives(3));
  d.shoot(pullFor(90, 150));
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_GT(d.level().attempt().bounceCount, 0);
  EXPECT_NEAR(d.foodPlace().x, 712.5, 1);  // back down the line it went up
  EXPECT_GT(d.foodPlace().y, 900);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  d.h().runUntil(f.endMs + 1000);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  EXPECT_NEAR(d.foodPlace().y, 675, kTolerance);
}

TEST(Level14Play, TwentyFirstContactWithAnyWallCostsALife) {
  LevelDriver d(14, withLives(3));
  d.shoot(pullFor(90, 30));  // a short hop, clear of the block
  d.frame();
  bounceOff(d, kWalls, 20);
  EXPECT_EQ(shell::game().lives, 3);
  bounceOff(d, kWalls, 1);
  EXPECT_EQ(shell::game().lives, 2);
  d.h().runFor(100 + kFrameMs);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
}

}  // namespace
