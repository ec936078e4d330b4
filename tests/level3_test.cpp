#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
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
using testing_support::pullFor;
using testing_support::WallSpan;

namespace {

constexpr double kTolerance = 1e-6;
constexpr double kFoodRadius = 0.03 * 900;
// The worked positions are given to a tenth of a unit.
constexpr double kWorkedTolerance = 0.05 + kTolerance;
// Box2D moves a body at most 2 m a step: 60 m/s at 30 steps a second.
constexpr double kTopSpeed = 2 * 30 * 30;
// Any pull flies at the top speed here; its length only has to be more than none.
constexpr double kPullLength = 100;

HarnessOptions sixteenByNine() {
  HarnessOptions o = levelOptions();
  o.content.reset();
  o.window = {1423, 800};
  return o;
}

struct Direction {
  double degrees, closest;
};

// Every pull flies at the engine's top speed, so the search varies the direction only: a coarse sweep,
// then ever finer steps around the nearest misses. Leaves the level on the frame of the winning contact.
std::optional<double> findWinningDirection(LevelDriver& d, double from, double to, Flight* won) {
  std::vector<Direction> tried;
  auto wins = [&](double degrees) {
    d.shoot(pullFor(degrees, kPullLength));
    const Flight f = d.fly();
    if (f.outcome == Outcome::Won) {
      *won = f;
      return true;
    }
    d.nextAttempt(f);
    tried.push_back({degrees, f.closestToCreature});
    return false;
  };
  double step = 4;
  for (double deg = from; deg <= to; deg += step)
    if (wins(deg)) return deg;
  for (int round = 0; round < 3; ++round) {
    std::sort(tried.begin(), tried.end(), [](const Direction& a, const Direction& b) { return a.closest < b.closest; });
    const std::vector<Direction> best(tried.begin(), tried.begin() + std::min<std::size_t>(3, tried.size()));
    step /= 4;
    for (const Direction& c : best)
      for (double deg = c.degrees - 2 * step; deg <= c.degrees + 2 * step + 1e-9; deg += step)
        if (wins(deg)) return deg;
  }
  return std::nullopt;
}

TEST(Level3Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(3);
  const ObjectPlace places[] = {
      {"player", 1111.5, 225},  {"finish", 1145.7, 675}, {"coin1", 1061.5, 230},
      {"coin2", 498.75, 330},   {"coin3", 1070.7, 630},  {"wall", 0, 910},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan spans[] = {
      {"shelf", 1093.1, 1543.1, 343.1, 556.9},
      {"leftWall", -35.6, 35.6, 0, 900},
  };
  expectSpans(d, spans, kWorkedTolerance);
  // The food starts 18 units in from the shelf's left end and 118 above its top face.
  const auto shelf = d.level().wall("shelf")->contentBounds();
  EXPECT_NEAR(d.foodPlace().x - shelf.xMin, 18.4, kWorkedTolerance);
  EXPECT_NEAR(shelf.yMin - d.foodPlace().y, 118.1, kWorkedTolerance);
  EXPECT_EQ(shell::game().thisLevel, 3);
}

TEST(Level3Layout, WallsStandRightAfterTheFloorSensor) {
  LevelDriver d(3);
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1",
                                      "coin2", "coin3", "ground"}));
  EXPECT_EQ(d.level().wall("shelf")->rotation, 90);
  EXPECT_EQ(d.level().wall("leftWall")->rotation, 0);
}

// _xDif 2 and _yDif 100: everything but coin2 and the left wall moves left by _xDif/2, everything but the
// left wall up by _yDif.
TEST(Level3Layout, SixteenByNineScreen) {
  LevelDriver d(3, sixteenByNine());
  ASSERT_EQ(d.level().frame()._xDif, 2);
  ASSERT_EQ(d.level().frame()._yDif, 100);
  const ObjectPlace places[] = {
      {"player", 1110.5, 125},  {"finish", 1144.7, 575}, {"coin1", 1060.5, 130},
      {"coin2", 498.75, 230},   {"coin3", 1069.7, 530},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan spans[] = {
      {"shelf", 1092.125, 1542.125, 243.125, 456.875},
      {"leftWall", -35.625, 35.625, 0, 900},
  };
  expectSpans(d, spans, kTolerance);
}

TEST(Level3Layout, BonusLabelGrowsLeftwardsFromBesideTheFood) {
  HarnessOptions o = levelOptions();
  o.seed = testing_support::seedRollingSeven();
  LevelDriver d(3, o);
  ASSERT_EQ(d.level().attempt()._ale, 7);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  const auto b = label->contentBounds();
  EXPECT_NEAR(b.xMax, 1111.5 - 25, kTolerance);
  EXPECT_NEAR(b.xMax - b.xMin, 250 * 1.4, kTolerance);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 225, kTolerance);
}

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

// ---------------------------------------------------------------------------------------------------------

TEST(Level3Win, SearchOverDirectionsFindsAWinningShot) {
  LevelDriver d(3);
  Flight won;
  // Only by the left wall can the food come back under the shelf.
  const auto degrees = findWinningDirection(d, 90, 270, &won);
  ASSERT_TRUE(degrees.has_value());
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.starsWin, won.stars);
  EXPECT_EQ(g.karmaPoints, play::creditsFor(won.stars, d.level().attempt()._ale));
  EXPECT_EQ(g.thisLevel, 3);
}

TEST(Level3Lives, ShotThatMissesCostsOneLife) {
  LevelDriver d(3, levelOptions({{"lives.data", "3"}}));
  d.shoot(pullFor(0, kPullLength));  // off the right edge, past the shelf
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  d.waitUntilReady();
  EXPECT_NEAR(d.foodPlace().x, 1111.5, kTolerance);
  EXPECT_NEAR(d.foodPlace().y, 225, kTolerance);
  d.h().runFor(1000);
  EXPECT_EQ(shell::game().lives, 2);
}

}  // namespace
