#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::Flight;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::WorkedLayout;

namespace {

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 279.3, 450},
                {"finish", 1145.7, 450},
                {"coin1", 304.3, 135},
                {"coin2", 1070.7, 135},
                {"coin3", 1100.7, 400},
                {"wall", 0, 910}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"centerPillar", 570, 855, 0, 900}}},
    {.screen = "PillarAfterTheFloorSensorAndCoin3BeforeCoin2",
     .drawn = {{"finish", "wall", "bounce-wall", "player", "targetRing", "coin1", "coin3", "coin2", "ground"}}},
    // _xDif 2 and _yDif 100: the pillar, the food and the morp keep their x; the food, the morp and coin3 move
    // up by _yDif, while coin1, coin2 and the pillar stay.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 279.3, 350},
                {"finish", 1145.7, 350},
                {"coin1", 304.3, 135},
                {"coin2", 1070.7, 135},
                {"coin3", 1100.7, 300}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"centerPillar", 570, 855, 0, 900}},
     .alsoExpect = [](LevelDriver& d) { EXPECT_NEAR(d.object("background")->x, 1425.0 / 2 - 1, kTolerance); }},
};

class Level6Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level6Layout, WorkedPositions) { testing_support::expectWorkedLayout(6, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level6Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// ---------------------------------------------------------------------------------------------------------

// The morp, the floor sensor and the pillar have the engine's default filter, which still admits the food.
TEST(Level6Contacts, FoodMeetsTheBodiesMadeWithoutAFilter) {
  struct Case {
    const char* shot;
    testing_support::Pull pull;
    const char* met;
  };
  // A zero pull drops the food straight onto the floor sensor; a flight at 0 degrees goes right,
  // from x 279.3 to the pillar's side at 570.
  const Case cases[] = {
      {"no pull", {0, 0}, "wall"},
      {"at the pillar's side", pullFor(0, 60), "bounce-wall"},
  };
  for (const Case& c : cases) {
    LevelDriver d(6);
    std::set<std::string> met;
    d.h().rt().physics().addCollisionListener([&](const engine::Contact& contact) {
      // The food may be either side of the pair, so both names are taken, bar its own.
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

}  // namespace
