#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_parts.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::framesSinceShown;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::ObjectPlace;
using testing_support::partState;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::track;
using testing_support::WallSpan;
using testing_support::withBonusRoll;
using testing_support::WorkedLayout;
using testing_support::wrapFrames;

namespace {

constexpr double kW = 1425;
constexpr double kSpeed = 0.18 * kW;
constexpr double kPerFrame = kSpeed / 30;
// Box2D keeps positions in single precision.
constexpr double kPhysics = 1e-3;

// The conveyor and its riders on their first lap: everything moved right by the same distance.
void expectFirstLap(LevelDriver& d, double creatureY) {
  const double moved = framesSinceShown(d) * kPerFrame;
  const WallSpan blocks[] = {
      {"conveyorBlock1", -285 + moved, moved, 720, 900},
      {"conveyorBlock2", 285 + moved, 570 + moved, 720, 900},
      {"conveyorBlock3", 855 + moved, 1140 + moved, 720, 900},
      {"shelf", 0, 356.25, 234, 306},
  };
  expectSpans(d, blocks, kPhysics);
  const ObjectPlace riders[] = {{"finish", 712.5 + moved, creatureY}, {"coin3", 667.5 + moved, creatureY - 90}};
  expectPlaces(d, riders, kPhysics);
  for (const char* part : {"conveyorBlock1", "conveyorBlock2", "conveyorBlock3", "finish", "coin3"})
    EXPECT_NEAR(partState(d, part).vx, kSpeed, kPhysics) << part;
  EXPECT_EQ(partState(d, "shelf").vx, 0);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 171, 144}, {"targetRing", 171, 144}, {"coin1", 271, 90}, {"coin2", 662.5, 450}},
     // The morp rides behind the blocks.
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "bounce-wall", "bounce-wall", "player", "targetRing",
                "coin1", "coin2", "coin3", "ground"}},
     .alsoExpect = [](LevelDriver& d) { expectFirstLap(d, 810); }},
    // _yDif 100: the morp and coin3 ride 100 higher, while the blocks keep their bottom at h.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 171, 144}, {"coin1", 271, 90}, {"coin2", 662.5, 450}},
     .alsoExpect = [](LevelDriver& d) { expectFirstLap(d, 710); }},
    // The bonus label starts beside the food.
    {.screen = "BonusRoll",
     .options = withBonusRoll(),
     .alsoExpect =
         [](LevelDriver& d) {
           const auto b = testing_support::bonusLabelBounds(d);
           EXPECT_NEAR(b.xMin, 171 + 25, kTolerance);
           EXPECT_NEAR((b.yMin + b.yMax) / 2, 144, kTolerance);
         }},
};

class Level10Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level10Layout, WorkedPositions) { testing_support::expectWorkedLayout(10, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level10Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// Block 3 goes from 0.6w to w in 2.22 s, the morp from 0.5w to w in 2.78 s and coin3 a little after it; each
// comes back at once on the left, at its own speed.
TEST(Level10Conveyor, WrapsAndRidersComeBackInTheGapLeftOfBlock3) {
  LevelDriver d(10);
  const int from = framesSinceShown(d);
  const auto block3 = track(d, "conveyorBlock3", 100 - from);
  d.restart();
  const auto creature = track(d, "finish", 100 - from);
  d.restart();
  const auto coin3 = track(d, "coin3", 100 - from);
  // 67 frames of 8.55 units take block 3's left edge 2.85 past w; frame 68 puts it back at -0.2w, then steps.
  EXPECT_EQ(wrapFrames(block3), std::vector<int>{68});
  EXPECT_NEAR(block3[68 - from - 1].state.x, -285 + kPerFrame, kPhysics);
  // The morp's centre reaches w after 84 frames; frame 85 puts it 0.1w left of block 3's left edge.
  ASSERT_EQ(wrapFrames(creature), std::vector<int>{85});
  const double block3AtFrame84 = -285 + (84 - 67) * kPerFrame;
  EXPECT_NEAR(creature[85 - from - 1].state.x, block3AtFrame84 - 0.1 * kW + kPerFrame, kPhysics);
  // coin3 starts 0.05h behind the morp and is put at the same place, so from then on it rides at its x.
  ASSERT_EQ(wrapFrames(coin3), std::vector<int>{90});
  for (int frame = 90; frame < 100; ++frame)
    EXPECT_NEAR(coin3[frame - from - 1].state.x, creature[frame - from - 1].state.x, kPhysics) << frame;
  for (const auto* samples : {&block3, &creature, &coin3})
    for (const auto& s : *samples) EXPECT_NEAR(s.state.vx, kSpeed, kPhysics);
}

// A lap is three spacings long: the blocks keep 0.4w apart through their wraps, short of the overshoot each
// wrap drops.
TEST(Level10Conveyor, BlocksKeepTheirSpacingThroughAWholeLap) {
  LevelDriver d(10);
  d.runFrames(400 - framesSinceShown(d));
  auto* b1 = d.level().wall("conveyorBlock1").get();
  auto* b2 = d.level().wall("conveyorBlock2").get();
  auto* b3 = d.level().wall("conveyorBlock3").get();
  auto gap = [](double from, double to) { return std::fmod(to - from + 3 * 0.4 * kW, 1.2 * kW); };
  for (double g : {gap(b1->x, b2->x), gap(b2->x, b3->x), gap(b3->x, b1->x)}) {
    EXPECT_GT(g, 0.4 * kW - 2 * kPerFrame);
    EXPECT_LT(g, 0.4 * kW + 2 * kPerFrame);
  }
}

// The morp comes back in off the left edge, under a food that has just fallen past the left bound: it eats it
// within the death step, the win stands, and the life taken at the off-frame tick comes back.
TEST(Level10Conveyor, TheMorpComingBackInMayEatAFoodJustPastTheLeftBound) {
  LevelDriver d(10, testing_support::withLives(3));
  const testing_support::Flight f = d.enterWaitAndShoot(600, pullFor(225, 30));
  ASSERT_EQ(f.outcome, testing_support::Outcome::LifeLost);
  EXPECT_LT(d.foodPlace().x, -0.1 * kW);
  EXPECT_LT(d.object("finish")->x, 0);
  EXPECT_EQ(shell::game().lives, 2);
  d.h().runFor(100 + kFrameMs);
  EXPECT_EQ(d.food(), nullptr);
  EXPECT_EQ(shell::game().lives, 3);
  EXPECT_EQ(d.h().file("lives.data"), "3");
  // Eaten on the frame after the tick.
  d.h().runUntil(f.endMs + kFrameMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

// At the release the ring fades out over 200 ms here (100 ms in level 7), and stops turning when it has.
TEST(Level10Aim, RingFadesOutOver200Ms) {
  for (const auto& [level, fadeMs] : {std::pair{7, 100.0}, std::pair{10, 200.0}}) {
    LevelDriver d(level);
    const engine::Point at = d.foodPlace();
    const engine::Point pull = {at.x - 50, at.y + 50};
    d.h().touch(engine::TouchPhase::Began, at.x, at.y);
    d.h().runFor(300);
    d.h().touch(engine::TouchPhase::Moved, pull.x, pull.y);
    d.h().touch(engine::TouchPhase::Ended, pull.x, pull.y);
    auto* ring = d.object("targetRing");
    ASSERT_NE(ring, nullptr);
    const double released = d.h().now();
    while (ring->alpha > 0 && d.h().now() < released + 1000) d.frame();
    EXPECT_NEAR(d.h().now() - kFrameMs - released, fadeMs, kFrameMs) << "level " << level;
    EXPECT_NEAR(ring->xScale, 1, kTolerance);
    const double rotation = ring->rotation;
    d.runFrames(3);
    EXPECT_EQ(ring->rotation, rotation) << "level " << level;
  }
}

}  // namespace
