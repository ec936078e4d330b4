#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::narrowerShorter;
using testing_support::WorkedLayout;

namespace {

const std::vector<std::string> kWalls{"leftWall", "diagonalWall"};

// The bar's axis, from its upper end to its lower end.
void expectBarAxis(LevelDriver& d, engine::Point upper, engine::Point lower) {
  const engine::Point a = wallPoint(d, "diagonalWall", 0.5, 0), b = wallPoint(d, "diagonalWall", 0.5, 1);
  EXPECT_NEAR(a.x, upper.x, 0.05);
  EXPECT_NEAR(a.y, upper.y, 0.05);
  EXPECT_NEAR(b.x, lower.x, 0.05);
  EXPECT_NEAR(b.y, lower.y, 0.05);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 427.5, 675},
                {"finish", 1168.5, 450},
                {"coin1", 570, 135},
                {"coin2", 249.375, 430},
                {"coin3", 1123.5, 400}},
     .spans = {{"leftWall", 0, 72, 0, 900}},
     .drawn = {{"wall", "bounce-wall", "bounce-wall", "player"}},
     .alsoExpect =
         [](LevelDriver& d) {
           expectBarAxis(d, {505, 280}, {1205, 980});
           EXPECT_NEAR(d.level().wall("diagonalWall")->width(), 72, kTolerance);
           // The morp stands far above the bar's axis where it is.
           const engine::Point a = wallPoint(d, "diagonalWall", 0.5, 0), b = wallPoint(d, "diagonalWall", 0.5, 1);
           EXPECT_NEAR(testing_support::yWhereLineCrosses(a, b, 1168.5), 943.5, 1e-3);
           for (const std::string& name : kWalls)
             EXPECT_TRUE(d.h().rt().physics().hasBody(d.level().wall(name).get()));
         }},
    // 1200 by 800: 225 short of the design's width and 100 of its height. Only the morp and its coin move
    // left; the food, the morp and its coin move up; the walls and the other coins stay.
    {.screen = "NarrowerShorter",
     .options = narrowerShorter(),
     .xDif = 225,
     .yDif = 100,
     .places = {{"player", 427.5, 575},
                {"finish", 943.5, 350},
                {"coin1", 570, 135},
                {"coin2", 249.375, 430},
                {"coin3", 898.5, 300}},
     .spans = {{"leftWall", 0, 72, 0, 900}},
     .alsoExpect = [](LevelDriver& d) { expectBarAxis(d, {505, 280}, {1205, 980}); }},
};

class Level11Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level11Layout, WorkedPositions) { testing_support::expectWorkedLayout(11, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level11Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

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
