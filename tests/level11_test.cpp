#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::ObjectPlace;
using testing_support::Outcome;
using testing_support::Pull;
using testing_support::pullFor;
using testing_support::WallSpan;

namespace {

constexpr double kFrameMs = 1000.0 / 30;
constexpr double kTolerance = 1e-6;
const std::vector<std::string> kWalls{"leftWall", "diagonalWall"};

HarnessOptions withLives(int lives) { return levelOptions({{"lives.data", std::to_string(lives)}}); }

// The bar's axis, from its upper end to its lower end.
void expectBarAxis(LevelDriver& d, engine::Point upper, engine::Point lower) {
  const engine::Point a = wallPoint(d, "diagonalWall", 0.5, 0), b = wallPoint(d, "diagonalWall", 0.5, 1);
  EXPECT_NEAR(a.x, upper.x, 0.05);
  EXPECT_NEAR(a.y, upper.y, 0.05);
  EXPECT_NEAR(b.x, lower.x, 0.05);
  EXPECT_NEAR(b.y, lower.y, 0.05);
}

TEST(Level11Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(11);
  const ObjectPlace places[] = {
      {"player", 427.5, 675},  {"finish", 1168.5, 450}, {"coin1", 570, 135},
      {"coin2", 249.375, 430}, {"coin3", 1123.5, 400},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan spans[] = {{"leftWall", 0, 72, 0, 900}};
  expectSpans(d, spans, kTolerance);
  expectBarAxis(d, {505, 280}, {1205, 980});
  EXPECT_NEAR(d.level().wall("diagonalWall")->width(), 72, kTolerance);
  // The morp stands far above the bar's axis where it is.
  const engine::Point a = wallPoint(d, "diagonalWall", 0.5, 0), b = wallPoint(d, "diagonalWall", 0.5, 1);
  EXPECT_NEAR(testing_support::yWhereLineCrosses(a, b, 1168.5), 943.5, 1e-3);

  EXPECT_EQ(testing_support::drawnBetween(d, "wall", "player"),
            (std::vector<std::string>{"wall", "bounce-wall", "bounce-wall", "player"}));
  for (const std::string& name : kWalls) EXPECT_TRUE(d.h().rt().physics().hasBody(d.level().wall(name).get()));
}

// 1200 by 800: 225 short of the design's width and 100 of its height. Only the morp and its coin move
// left; the food, the morp and its coin move up; the walls and the other coins stay.
TEST(Level11Layout, NarrowerShorterScreen) {
  HarnessOptions o = levelOptions();
  o.content = {{1200, 800}};
  LevelDriver d(11, o);
  ASSERT_EQ(d.level().frame()._xDif, 225);
  ASSERT_EQ(d.level().frame()._yDif, 100);
  const ObjectPlace places[] = {
      {"player", 427.5, 575}, {"finish", 943.5, 350}, {"coin1", 570, 135}, {"coin2", 249.375, 430},
      {"coin3", 898.5, 300},
  };
  expectPlaces(d, places, kTolerance);
  const WallSpan spans[] = {{"leftWall", 0, 72, 0, 900}};
  expectSpans(d, spans, kTolerance);
  expectBarAxis(d, {505, 280}, {1205, 980});
}

TEST(Level11Layout, BonusLabelOneFoodHeightAboveTheFood) {
  HarnessOptions o = levelOptions();
  o.seed = testing_support::seedRollingSeven();
  LevelDriver d(11, o);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->x, 427.5, kTolerance);
  EXPECT_NEAR(label->y, 585, kTolerance);
  EXPECT_NEAR(label->anchorX, 0.5, kTolerance);
}

TEST(Level11Play, SearchFindsAWinningShotOverTheBarsUpperEnd) {
  LevelDriver d(11);
  Flight won;
  // Only a steep shot near the engine's top speed clears the bar's upper end and carries on to the morp.
  const auto pull = d.findWinningPull(
      {.minDegrees = 80, .maxDegrees = 90, .degreeStep = 2, .minLength = 150, .maxLength = 230, .lengthStep = 20},
      &won);
  ASSERT_TRUE(pull.has_value());
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.thisLevel, 11);
  EXPECT_EQ(g.starsWin, won.stars);
  EXPECT_EQ(g.karmaPoints, play::creditsFor(won.stars, d.level().attempt()._ale));
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

struct Miss {
  const char* name;
  Pull pull;
  bool bounces;
};

class Level11Miss : public testing::TestWithParam<Miss> {};

TEST_P(Level11Miss, CostsOneLife) {
  const Miss m = GetParam();
  LevelDriver d(11, withLives(3));
  d.shoot(m.pull);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_EQ(d.level().attempt().bounceCount > 0, m.bounces);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  d.h().runUntil(f.endMs + 1000);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  EXPECT_NEAR(d.foodPlace().x, 427.5, kTolerance);
  EXPECT_NEAR(d.foodPlace().y, 675, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Shots, Level11Miss,
                         testing::Values(
                             // Left of the bar nothing stands under the food.
                             Miss{"NoPull", {0, 0}, false},
                             // Low towards the morp: off the bar's lower face and back.
                             Miss{"Low", pullFor(45, 100), true}),
                         [](const testing::TestParamInfo<Miss>& info) { return info.param.name; });

TEST(Level11Play, TwentyFirstContactWithEitherWallCostsALife) {
  LevelDriver d(11);
  const int lives = shell::game().lives;
  d.shoot(pullFor(90, 50));  // up and clear of both walls
  d.frame();
  bounceOff(d, kWalls, 20);
  EXPECT_EQ(shell::game().lives, lives);
  bounceOff(d, kWalls, 1);
  EXPECT_EQ(shell::game().lives, lives - 1);
  d.h().runFor(100 + kFrameMs);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
}

// In the simulator a pull launches with h × 0.025 per unit, a force that acts for one step.
TEST(Level11Play, LaunchForceOfTheSimulator) {
  LevelDriver d(11);
  const double pull = 40;
  d.shoot({-pull, 0});
  d.frame();
  auto& physics = d.h().rt().physics();
  const double force = pull * 0.025 * 900;
  const double metresPerSecond = force * (1.0 / 30) / physics.mass(d.food());
  EXPECT_NEAR(physics.linearVelocity(d.food()).x, metresPerSecond * engine::Physics::kUnitsPerMetre, 0.05);
}

}  // namespace
