#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/launch_search.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_levels.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::atShow;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::leaveForAScene;
using testing_support::LevelDriver;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::throughALostLifeAndThePause;
using testing_support::touchCreature;
using testing_support::wallPoint;
using testing_support::withBonusRoll;
using testing_support::withLives;
using testing_support::WorkedLayout;

namespace {

constexpr double kSpotX = 0.82 * 1425;
constexpr double kWaitingX = -0.1 * 1425;
// A fade of the morp's first turn, of every later turn, and of the restart after a decoy hit, in frames.
constexpr int kFirstTurn = 45, kTurn = 75, kFreeze = 90, kRestart = 45;
const char* const kCreatures[] = {"finish", "buzzer1", "buzzer2"};

// Which creature stands at the spot: 0 the morp, 1 buzzer1, 2 buzzer2; -1 none or more than one.
int atTheSpot(LevelDriver& d) {
  int at = -1;
  for (int i = 0; i < 3; ++i) {
    auto* creature = d.object(kCreatures[i]);
    if (!creature || std::abs(creature->x - kSpotX) > kTolerance) continue;
    if (at >= 0) return -1;
    at = i;
  }
  return at;
}

struct Swap {
  // Counted from 1, the frame at the clock's time when counting starts: a delay of n frames begun between
  // frames ends in frame n + 1.
  int frame;
  int comes;  // who came to the spot
  double alpha;  // as it came
  bool operator==(const Swap&) const = default;
};

// The changes of hands at the spot over `frames` frames, `beforeFrame` run before each.
std::vector<Swap> swaps(LevelDriver& d, int frames, const std::function<void(int)>& beforeFrame = nullptr) {
  std::vector<Swap> seen;
  int was = atTheSpot(d);
  for (int n = 1; n <= frames; ++n) {
    if (beforeFrame) beforeFrame(n);
    d.frame();
    const int now = atTheSpot(d);
    if (now != was) seen.push_back({n, now, now >= 0 ? d.object(kCreatures[now])->alpha : -1});
    was = now;
  }
  return seen;
}

std::vector<int> framesOf(const std::vector<Swap>& s) {
  std::vector<int> frames;
  for (const Swap& swap : s) frames.push_back(swap.frame);
  return frames;
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .settleFrames = 0,
     .places = {{"player", 427.5, 675},
                {"finish", 1168.5, 540},
                {"buzzer1", -142.5, 540},
                {"buzzer2", -142.5, 540},
                {"coin1", 570, 135},
                {"coin2", 249.375, 430},
                {"coin3", 1123.5, 490}},
     .spans = {{"leftWall", 0, 72, 0, 900}},
     .centres = {{"diagonalWall", 855, 630}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.level().wall("diagonalWall")->rotation, -45);
           // Its upper end above and right of the food, its lower end below the floor line.
           const engine::Point upper = wallPoint(d, "diagonalWall", 0.5, 0),
                               lower = wallPoint(d, "diagonalWall", 0.5, 1);
           EXPECT_NEAR(upper.x, 505, 0.5);
           EXPECT_NEAR(upper.y, 280, 0.5);
           EXPECT_NEAR(lower.x, 1205, 0.5);
           EXPECT_NEAR(lower.y, 980, 0.5);
         }},
    // _xDif 2 and _yDif 100: the spot and coin3 move left by _xDif; the spot, the waiting place, the food and
    // coin3 rise by _yDif; the walls, coin1 and coin2 stay, and so do the waiting place's and the food's x.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .settleFrames = 0,
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 427.5, 575},
                {"finish", 1166.5, 440},
                {"buzzer1", -142.5, 440},
                {"buzzer2", -142.5, 440},
                {"coin1", 570, 135},
                {"coin2", 249.375, 430},
                {"coin3", 1121.5, 390}},
     .centres = {{"diagonalWall", 855, 630}}},
    {.screen = "DrawingOrder",
     .settleFrames = 0,
     .drawn = {{"finish", "buzzer1", "buzzer2", "wall", "bounce-wall", "bounce-wall", "player"}}},
    {.screen = "BonusRoll", .options = withBonusRoll(), .places = {{"bonusLabel", 427.5, 765}}},
};

class Level19Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level19Layout, WorkedPositions) { testing_support::expectWorkedLayout(19, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level19Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// The spot changes hands 1.5 s, 4.0 s and 6.5 s after show and every 2.5 s after that, in the order morp,
// buzzer1, buzzer2; each comes fully seen, and the one that leaves is seen again where it waits.
TEST(Level19SwapCycle, TheSpotChangesHandsOnItsTimes) {
  LevelDriver d = atShow(19);
  EXPECT_EQ(atTheSpot(d), 0);
  const auto seen = swaps(d, kFirstTurn + 4 * kTurn);
  EXPECT_EQ(seen, (std::vector<Swap>{{45, 1, 1}, {120, 2, 1}, {195, 0, 1}, {270, 1, 1}, {345, 2, 1}}));
  EXPECT_NEAR(45 * kFrameMs, 1500, kTolerance);
  EXPECT_NEAR(120 * kFrameMs, 4000, kTolerance);
  EXPECT_NEAR(195 * kFrameMs, 6500, kTolerance);
  for (int i : {0, 1}) {
    EXPECT_NEAR(d.object(kCreatures[i])->x, kWaitingX, kTolerance);
    EXPECT_EQ(d.object(kCreatures[i])->alpha, 1) << kCreatures[i];
  }
}

TEST(Level19SwapCycle, TheOneAtTheSpotFadesOutOverItsTurn) {
  LevelDriver d = atShow(19);
  d.runFrames(kFirstTurn);
  auto* square = d.object("buzzer1");
  const double early = square->alpha;
  d.runFrames(kTurn / 2);
  EXPECT_NEAR(square->alpha, early / 2, 0.05) << "linear";
  d.runFrames(kTurn / 2);
  EXPECT_LT(square->alpha, 0.02) << "all but gone as it is swapped";
}

// Neither a lost life nor the pause overlay touches the cycle.
TEST(Level19SwapCycle, RunsOnThroughALostLifeAndUnderThePauseOverlay) {
  LevelDriver d(19, withLives(3), 0);
  // Dropped onto the floor.
  const auto seen = swaps(d, kFirstTurn + 3 * kTurn, throughALostLifeAndThePause(d, {20, 100, 200}));
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(framesOf(seen), (std::vector<int>{45, 120, 195, 270}));
}

// A hit on the decoy at the spot: it stays there, seen, for 3000 ms and the 1500 ms of the morp's fade
// that follows; then the cycle goes on. The morp faded out while it waited, so its next turn passes unseen.
TEST(Level19SwapCycle, ADecoyHitFreezesTheCycleAndTheMorpFadesItBackIntoMotion) {
  LevelDriver d = atShow(19);
  d.runFrames(kFirstTurn + 20);
  ASSERT_EQ(atTheSpot(d), 1);
  d.shoot(pullFor(90, 30));
  touchCreature(d, "buzzer1");
  EXPECT_EQ(d.object("buzzer1")->alpha, 1);
  const auto seen = swaps(d, 1 + kFreeze + kRestart + 2 * kTurn);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (Swap{1 + kFreeze + kRestart, 2, 1}));
  EXPECT_EQ(seen[1], (Swap{1 + kFreeze + kRestart + kTurn, 0, 0})) << "the morp's turn, unseen";
  EXPECT_EQ(seen[2].frame, 1 + kFreeze + kRestart + 2 * kTurn);
  EXPECT_EQ(d.object("finish")->alpha, 1) << "seen again as it leaves";
}

// The unseen morp at the spot still wins, and shows at once.
TEST(Level19SwapCycle, TheUnseenMorpStillWins) {
  LevelDriver d = atShow(19);
  d.runFrames(kFirstTurn + 20);
  d.shoot(pullFor(90, 30));
  touchCreature(d, "buzzer1");
  swaps(d, kFreeze + kRestart + kTurn + 10);
  ASSERT_EQ(atTheSpot(d), 0);
  ASSERT_EQ(d.object("finish")->alpha, 0);
  touchCreature(d, "finish");
  EXPECT_EQ(d.object("finish")->alpha, 1);
  EXPECT_EQ(d.food(), nullptr);
  // Up to the hand-off to "win".
  EXPECT_TRUE(swaps(d, 85).empty()) << "the cycle stops for good";
}

// Two hits 1000 ms apart make two restarts: the second stops the fade the first began, so one fade runs and
// the spot changes hands once, 1500 ms after the second restart.
TEST(Level19SwapCycle, TwoRestartsRunOneFade) {
  LevelDriver d = atShow(19);
  d.runFrames(kFirstTurn + 20);
  ASSERT_EQ(atTheSpot(d), 1);
  d.shoot(pullFor(90, 30));
  const auto seen = swaps(d, 31 + kFreeze + kRestart + kTurn, [&](int frame) {
    if (frame == 1 || frame == 31) touchCreature(d, "buzzer1");
  });
  ASSERT_EQ(seen.size(), 2u);
  // The second hit before frame 31: its restart comes in frame 121 and its fade ends 45 frames later.
  EXPECT_EQ(seen[0], (Swap{31 + kFreeze + kRestart, 2, 1}));
  EXPECT_EQ(seen[1].frame, 31 + kFreeze + kRestart + kTurn);
}

// A restart still due when the morp eats does nothing: the morp eats at the spot, seen, until "win".
TEST(Level19SwapCycle, TheMorpsMealCancelsARestartStillDue) {
  LevelDriver d = atShow(19);
  d.runFrames(10);
  d.shoot(pullFor(90, 30));
  touchCreature(d, "buzzer1");  // where it waits, while the morp holds the spot
  // Its restart would come 1000 ms into the meal and send the morp away 1500 ms later.
  d.runFrames(60);
  touchCreature(d, "finish");
  const double contactAt = d.h().now();
  auto* morp = d.object("finish");
  bool stayed = true;
  while (d.h().now() < contactAt + 3000) {
    d.frame();
    stayed = stayed && std::abs(morp->x - kSpotX) < kTolerance && morp->alpha == 1;
  }
  EXPECT_TRUE(stayed);
  d.frame();
  EXPECT_EQ(d.h().rt().scenes().requests().back().second, "win");
}

// Leaving while a decoy eats ends its restart, and the clean-up ends the running fade.
TEST(Level19SwapCycle, NothingOfTheCycleRunsOnceTheLevelIsHidden) {
  struct Case {
    const char* name;
    bool hitADecoy;
  };
  for (const Case& c : {Case{"a decoy eating", true}, Case{"a fade running", false}}) {
    LevelDriver d = atShow(19);
    d.runFrames(kFirstTurn + 20);
    if (c.hitADecoy) {
      d.shoot(pullFor(90, 30));
      touchCreature(d, "buzzer1");
    }
    leaveForAScene(d);
    const std::vector<double> alphas{d.object("finish")->alpha, d.object("buzzer1")->alpha, d.object("buzzer2")->alpha};
    EXPECT_TRUE(swaps(d, kFreeze + kRestart + kTurn).empty()) << c.name;
    EXPECT_EQ((std::vector<double>{d.object("finish")->alpha, d.object("buzzer1")->alpha, d.object("buzzer2")->alpha}),
              alphas)
        << c.name;
  }
}

// Off the left wall, over the bar's upper end and down onto the spot while the morp holds it.
TEST(Level19Play, SearchOverPullsAndLaunchTimesFindsAWinningShot) {
  LevelDriver d(19);
  const auto found = testing_support::findWinningLaunch(
      d, {4000, 6000, 250}, {.minDegrees = 122, .maxDegrees = 131, .degreeStep = 3, .minLength = 220, .maxLength = 220});
  ASSERT_TRUE(found);
  d.h().runUntil(found->flight.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

TEST(Level19Flow, OpensFromLevel18sWinScreen) {
  EXPECT_EQ(testing_support::levelOpenedByTheWinScreenOf(18), "level19");
}

}  // namespace
