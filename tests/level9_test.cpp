#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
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

TEST(Level9Layout, WorkedPositionsAtTheDesignSize) {
  LevelDriver d(9);
  const ObjectPlace places[] = {
      {"player", 356.25, 315}, {"targetRing", 356.25, 315}, {"coin1", 506.25, 515}, {"coin2", 1055.556, 290},
  };
  expectPlaces(d, places, 1e-3);
  const WallSpan strip[] = {{"floorStrip", 0, 1425, 855, 900}};
  expectSpans(d, strip, kTolerance);
  expectBarAndRiders(d);
  EXPECT_EQ(shell::game().thisLevel, 9);
  // The morp rides behind the bar, the strip and the food.
  EXPECT_EQ(drawnBetween(d, "finish", "ground"),
            (std::vector<std::string>{"finish", "wall", "bounce-wall", "bounce-wall", "player", "targetRing", "coin1",
                                      "coin2", "coin3", "ground"}));
}

// _xDif 2 and _yDif 100: only coin2 (left by _xDif) and the strip (up by _yDif) move.
TEST(Level9Layout, SixteenByNineScreen) {
  LevelDriver d(9, sixteenByNine());
  ASSERT_TRUE(cropsBy(d, 2, 100));
  const ObjectPlace places[] = {{"player", 356.25, 315}, {"coin1", 506.25, 515}, {"coin2", 1053.556, 290}};
  expectPlaces(d, places, 1e-3);
  const WallSpan strip[] = {{"floorStrip", 0, 1425, 755, 800}};
  expectSpans(d, strip, kTolerance);
  expectBarAndRiders(d);
}

TEST(Level9Layout, BonusLabelOneFoodHeightBelowTheFood) {
  LevelDriver d(9, withBonusRoll());
  ASSERT_EQ(d.level().attempt()._ale, 7);
  const ObjectPlace label[] = {{"bonusLabel", 356.25, 405}};
  expectPlaces(d, label, kTolerance);
}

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
