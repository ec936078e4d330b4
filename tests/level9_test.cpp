#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_parts.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::framesSinceShown;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::ObjectPlace;
using testing_support::partState;
using testing_support::sixteenByNine;
using testing_support::WallSpan;
using testing_support::withBonusRoll;
using testing_support::WorkedLayout;

namespace {

constexpr double kW = 1425;
constexpr double kSpeed = 0.24414 * kW;
constexpr double kPerFrame = kSpeed / 30;
// Box2D keeps positions in single precision.
constexpr double kPhysics = 1e-3;

// The bar on its first crossing, and its riders: placed from where the bar stood before the frame's step,
// so they trail it by one frame's travel.
void expectBarAndRiders(LevelDriver& d) {
  const int frames = framesSinceShown(d);
  const double bar = kW - frames * kPerFrame, barBefore = bar + kPerFrame;
  const WallSpan span[] = {{"wall3", bar - 35.625, bar + 35.625, 0, 270}};
  expectSpans(d, span, kPhysics);
  EXPECT_NEAR(partState(d, "wall3").vx, -kSpeed, kPhysics);
  const ObjectPlace riders[] = {{"finish", barBefore + 0.15 * kW, 175.5}, {"coin3", barBefore + 0.11 * kW, 215.5}};
  expectPlaces(d, riders, kPhysics);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 356.25, 315}, {"targetRing", 356.25, 315}, {"coin1", 506.25, 515}, {"coin2", 1055.556, 290}},
     .placeTolerance = 1e-3,
     .spans = {{"floorStrip", 0, 1425, 855, 900}},
     // The morp rides behind the bar, the strip and the food.
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1", "coin2", "coin3",
                "ground"}},
     .alsoExpect = expectBarAndRiders},
    // _xDif 2 and _yDif 100: only coin2 (left by _xDif) and the strip (up by _yDif) move.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 356.25, 315}, {"coin1", 506.25, 515}, {"coin2", 1053.556, 290}},
     .placeTolerance = 1e-3,
     .spans = {{"floorStrip", 0, 1425, 755, 800}},
     .alsoExpect = expectBarAndRiders},
    // The bonus label one food's height below the food.
    {.screen = "BonusRoll",
     .options = withBonusRoll(),
     .places = {{"bonusLabel", 356.25, 405}},
     .alsoExpect = [](LevelDriver& d) { ASSERT_EQ(d.level().attempt()._ale, 7); }},
};

class Level9Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level9Layout, WorkedPositions) { testing_support::expectWorkedLayout(9, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level9Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// Left from x = w, turned at 0.5w and at w, the riders beside it at every frame.
TEST(Level9Bar, TheRidersKeepBesideTheBar) {
  LevelDriver d(9);
  auto* bar = d.level().wall("wall3").get();
  auto* creature = d.object("finish");
  auto* coin3 = d.object("coin3");
  // Through both turns: placed after the frame's turn steps, before its physics step.
  for (int frame = framesSinceShown(d); frame < 200; ++frame) {
    const double barBefore = bar->x;
    d.frame();
    EXPECT_NEAR(creature->x, barBefore + 0.15 * kW, kPhysics) << "frame " << frame;
    EXPECT_NEAR(coin3->x, barBefore + 0.11 * kW, kPhysics) << "frame " << frame;
    EXPECT_NEAR(creature->y, 175.5, kTolerance);
    EXPECT_NEAR(coin3->y, 215.5, kTolerance);
  }
}

// A taken coin3 is hidden, keeps its body, and rides on beside the bar.
TEST(Level9Bar, ATakenCoin3RidesOn) {
  LevelDriver d(9);
  auto& stage = d.h().rt().display().stage();
  d.level().onCollision({engine::ContactPhase::Began, stage.findByName("player"), stage.findByName("coin3")});
  auto* coin3 = d.object("coin3");
  ASSERT_EQ(coin3->alpha, 0);
  const double barBefore = d.level().wall("wall3")->x;
  d.frame();
  EXPECT_NEAR(coin3->x, barBefore + 0.11 * kW, kPhysics);
  EXPECT_TRUE(d.h().rt().physics().hasBody(coin3));
}

}  // namespace
