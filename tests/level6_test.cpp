#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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
// The worked positions are given to a tenth of a unit.
constexpr double kWorkedTolerance = 0.05 + kTolerance;

HarnessOptions sixteenByNine() {
  HarnessOptions o = levelOptions();
  o.content.reset();
  o.window = {1423, 800};
  return o;
}

TEST(Level6Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(6);
  const ObjectPlace places[] = {
      {"player", 279.3, 450},  {"finish", 1145.7, 450}, {"coin1", 304.3, 135},
      {"coin2", 1070.7, 135},  {"coin3", 1100.7, 400},  {"wall", 0, 910},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan pillar[] = {{"centerPillar", 570, 855, 0, 900}};
  expectSpans(d, pillar, kTolerance);
  EXPECT_EQ(shell::game().thisLevel, 6);
}

TEST(Level6Layout, PillarAfterTheFloorSensorAndCoin3BeforeCoin2) {
  LevelDriver d(6);
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "player", "targetRing", "coin1", "coin3",
                                      "coin2", "ground"}));
}

// _xDif 2 and _yDif 100: the pillar, the food and the morp keep their x; the food, the morp and coin3 move
// up by _yDif, while coin1, coin2 and the pillar stay.
TEST(Level6Layout, SixteenByNineScreen) {
  LevelDriver d(6, sixteenByNine());
  ASSERT_EQ(d.level().frame()._xDif, 2);
  ASSERT_EQ(d.level().frame()._yDif, 100);
  const ObjectPlace places[] = {
      {"player", 279.3, 350},  {"finish", 1145.7, 350}, {"coin1", 304.3, 135},
      {"coin2", 1070.7, 135},  {"coin3", 1100.7, 300},
  };
  expectPlaces(d, places, kWorkedTolerance);
  const WallSpan pillar[] = {{"centerPillar", 570, 855, 0, 900}};
  expectSpans(d, pillar, kTolerance);
  EXPECT_NEAR(d.object("background")->x, 1425.0 / 2 - 1, kTolerance);
}

TEST(Level6Layout, BonusLabelOneFoodHeightBelowTheFood) {
  HarnessOptions o = levelOptions();
  o.seed = testing_support::seedRollingSeven();
  LevelDriver d(6, o);
  ASSERT_EQ(d.level().attempt()._ale, 7);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->x, 279.3, kWorkedTolerance);
  EXPECT_NEAR(label->y, 450 + 90, kTolerance);
}

// ---------------------------------------------------------------------------------------------------------

// The morp, the floor sensor and the pillar have the engine's default filter, which still admits the food.
TEST(Level6Contacts, FoodMeetsTheBodiesMadeWithoutAFilter) {
  struct Case {
    const char* shot;
    testing_support::Pull pull;
    const char* met;
  };
  const Case cases[] = {
      {"no pull", {0, 0}, "wall"},
      {"at the pillar's side", pullFor(0, 60), "bounce-wall"},
  };
  for (const Case& c : cases) {
    LevelDriver d(6);
    std::set<std::string> met;
    d.h().rt().physics().addCollisionListener([&](const engine::Contact& contact) {
      for (const auto& o : {contact.object1.get(), contact.object2.get()})
        if (o && o->name != "player") met.insert(o->name);
    });
    const int lives = shell::game().lives;
    d.shoot(c.pull);
    const Flight f = d.fly();
    EXPECT_TRUE(met.contains(c.met)) << c.shot;
    EXPECT_EQ(f.outcome, Outcome::LifeLost) << c.shot;
    EXPECT_EQ(shell::game().lives, lives - 1) << c.shot;
  }
}

TEST(Level6Win, SearchOverPullsFindsAShotOverTheTop) {
  LevelDriver d(6);
  Flight won;
  const auto pull = d.findWinningPull(40, 89, &won);
  ASSERT_TRUE(pull.has_value());
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.starsWin, won.stars);
  EXPECT_EQ(g.karmaPoints, play::creditsFor(won.stars, d.level().attempt()._ale));
  EXPECT_EQ(g.thisLevel, 6);
  // The winning flight's trail went above the frame's top edge.
  const char* current = d.level().attempt().TrailSwitch == 1 ? "trailGroup" : "trailGroup2";
  auto* trail = static_cast<engine::Group*>(d.object(current));
  ASSERT_NE(trail, nullptr);
  const auto& dots = trail->children();
  EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const auto& dot) { return dot->y < 0; }));
}

TEST(Level6Lives, ReleaseWithoutAPullFallsToTheFloorAndCostsOneLife) {
  LevelDriver d(6, levelOptions({{"lives.data", "3"}}));
  d.shoot({0, 0});
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  d.waitUntilReady();
  EXPECT_NEAR(d.foodPlace().x, 279.3, kWorkedTolerance);
  EXPECT_NEAR(d.foodPlace().y, 450, kTolerance);
  d.h().runFor(1000);
  EXPECT_EQ(shell::game().lives, 2);
}

}  // namespace
