#include <gtest/gtest.h>

#include <algorithm>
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
using testing_support::bounceOff;
using testing_support::carouselTurns;
using testing_support::Flight;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::throughALostLifeAndThePause;
using testing_support::touchCreature;
using testing_support::Turn;
using testing_support::turnPeriods;
using testing_support::withBonusRoll;
using testing_support::withLives;
using testing_support::WorkedLayout;

namespace {

// Box2D keeps positions in single precision.
constexpr double kUnits = 1e-3;
// A turn covers 0.35w at 0.25w a second, 42 frames' travel; Box2D's single-precision positions leave the rider
// a hair short of the edge after the 42nd step, so the turn ends on the 43rd frame.
constexpr int kTurnFrames = 43;

engine::Sprite* sprite(LevelDriver& d, const std::string& name) { return dynamic_cast<engine::Sprite*>(d.object(name)); }

const WorkedLayout kLayouts[] = {
    // The decoys wait behind the block, where every turn after the morp's first starts.
    {.screen = "Design",
     .settleFrames = 0,
     .places = {{"player", 1140, 450},
                {"finish", 498.75, 450},
                {"buzzer1", 498.75, 450},
                {"buzzer2", 498.75, 450},
                {"coin1", 1040, 400},
                {"coin2", 548.75, 350},
                {"coin3", 453.75, 400}},
     .spans = {{"block", 427.5, 712.5, 360, 540}},
     .centres = {{"upperSlab", 855, -270}, {"lowerSlab", 855, 1170}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.level().wall("upperSlab")->rotation, -75);
           EXPECT_EQ(d.level().wall("lowerSlab")->rotation, 75);
           // The decoys at their sheet's own frame size, by the interface scale; the morp at 0.1h.
           for (const char* decoy : {"buzzer1", "buzzer2"}) {
             const auto b = d.object(decoy)->contentBounds();
             EXPECT_NEAR(b.xMax - b.xMin, 90 * 1.4, kTolerance) << decoy;
             EXPECT_NEAR(b.yMax - b.yMin, 90 * 1.4, kTolerance) << decoy;
           }
         }},
    // _xDif 2 and _yDif 100: the morp's first start and the coins by it move left by _xDif and up by _yDif,
    // the food by half of _xDif; the decoys, the block and the slabs stay.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .settleFrames = 0,
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 1139, 350},
                {"finish", 496.75, 350},
                {"buzzer1", 498.75, 450},
                {"buzzer2", 498.75, 450},
                {"coin1", 1039, 300},
                {"coin2", 546.75, 250},
                {"coin3", 451.75, 300}},
     .spans = {{"block", 427.5, 712.5, 360, 540}},
     .centres = {{"upperSlab", 855, -270}}},
    // The riders under the slabs and the block; the coins over them.
    {.screen = "DrawingOrder",
     .settleFrames = 0,
     .drawn = {{"finish", "buzzer1", "buzzer2", "wall", "bounce-wall", "bounce-wall", "bounce-wall", "player",
                "targetRing", "coin1", "coin2", "coin3"}}},
    {.screen = "BonusRoll",
     .options = withBonusRoll(),
     .alsoExpect =
         [](LevelDriver& d) {
           const auto b = testing_support::bonusLabelBounds(d);
           // Its right edge on the food's centre line, a food's height below the food.
           EXPECT_NEAR(b.xMax, 1140, kTolerance);
           EXPECT_NEAR((b.yMin + b.yMax) / 2, 540, kTolerance);
         }},
};

class Level16Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level16Layout, WorkedPositions) { testing_support::expectWorkedLayout(16, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level16Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// The morp first, then the decoys from behind the block, each a turn of 1.4 s that ends on the first frame
// at or past the left edge; the ring comes round every 4.2 s.
TEST(Level16Carousel, RidersTakeTurnsInRingOrder) {
  LevelDriver d = atShow(16);
  auto* square = d.object("buzzer1");
  std::vector<double> squareXs;
  const auto turns = carouselTurns(d, 4 * kTurnFrames + 2, [&](int frame) {
    if (frame <= kTurnFrames) squareXs.push_back(square->x);
  });
  // The morp's turn runs from show; the frame after show is the first step.
  EXPECT_EQ(turns, (std::vector<Turn>{{kTurnFrames + 1, 1}, {2 * kTurnFrames + 1, 2}, {3 * kTurnFrames + 1, 0},
                                      {4 * kTurnFrames + 1, 1}}));
  // About 1.4 s a turn and 4.2 s a ring.
  EXPECT_NEAR(kTurnFrames * kFrameMs, 1400, kFrameMs + kTolerance);
  EXPECT_NEAR(3 * kTurnFrames * kFrameMs, 4200, 3 * kFrameMs + kTolerance);
  EXPECT_TRUE(std::all_of(squareXs.begin(), squareXs.end(), [](double x) { return std::abs(x - 498.75) < kUnits; }))
      << "a decoy waits where it was made until its first turn";
}

TEST(Level16Carousel, ARiderThatHasPassedTheEdgeParksAboveTheFrame) {
  LevelDriver d = atShow(16);
  ASSERT_EQ(carouselTurns(d, kTurnFrames + 1).size(), 1u);
  auto* morp = d.object("finish");
  EXPECT_NEAR(morp->y, -900, kUnits);
  EXPECT_LE(morp->x, 0);
  EXPECT_GT(morp->x, -0.25 * 1425 / 30 - kUnits) << "its x left where it passed the edge";
  const double parkedX = morp->x;
  d.runFrames(30);
  EXPECT_EQ(morp->x, parkedX);
  EXPECT_NEAR(d.object("buzzer1")->x, 498.75 - 31 * 0.25 * 1425 / 30, 10 * kUnits) << "the next rider, from behind the block";
}

// Nothing stops the ring: not a lost life, not the pause overlay.
TEST(Level16Carousel, RunsOnThroughALostLifeAndUnderThePauseOverlay) {
  LevelDriver d(16, withLives(3), 0);
  d.runFrames(18);
  const int lives = shell::game().lives;
  // Dropped through the funnel onto the floor.
  const auto turns = carouselTurns(d, 360, throughALostLifeAndThePause(d, {1, 100, 200}));
  EXPECT_EQ(shell::game().lives, lives - 1);
  ASSERT_GE(turns.size(), 7u);
  for (int period : turnPeriods(turns)) EXPECT_EQ(period, kTurnFrames);
}

// The morp rides on while it eats: it parks and the first decoy comes out, and the win follows 3000 ms
// after the contact all the same.
TEST(Level16Carousel, TheFedMorpRidesOnAndTheWinStillFollows) {
  LevelDriver d = atShow(16);
  d.runFrames(30);
  d.shoot(pullFor(90, 30));
  touchCreature(d, "finish");
  // Handed over between frames: the level's delays count from the clock's time.
  const double contactAt = d.h().now();
  const auto turns = carouselTurns(d, 20);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].rider, 1);
  EXPECT_EQ(sprite(d, "finish")->sequence(), "A2");
  d.h().runUntil(contactAt + 3000 + kFrameMs);
  const auto& requests = d.h().rt().scenes().requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().second, "win");
  EXPECT_NEAR(requests.back().first, contactAt + 3000, kTolerance);
}

TEST(Level16Play, EleventhCountedBounceCostsALife) {
  LevelDriver d(16, withLives(3));
  d.shoot(pullFor(180, 30));
  d.frame();
  const std::string walls[] = {"upperSlab", "lowerSlab", "block"};
  bounceOff(d, walls, 10);
  EXPECT_EQ(shell::game().lives, 3);
  bounceOff(d, walls, 1);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
}

// The trail stops at the decoy, but the off-frame test goes on: a food that flies out at the left edge
// after the hit is taken at the first tick beyond the bound, well above the floor line.
TEST(Level16Decoys, AFoodThatLeavesAtTheSideAfterAHitEndsItsAttempt) {
  LevelDriver d(16, withLives(3));
  // Over the block and into buzzer1 on its way to the edge.
  d.h().runFor(900);
  d.shoot(pullFor(147, 140));
  auto* square = sprite(d, "buzzer1");
  bool hit = false;
  engine::Point lastSeen = d.foodPlace();
  for (int i = 0; i < 90 && shell::game().lives == 3; ++i) {
    lastSeen = d.foodPlace();
    d.frame();
    hit = hit || square->sequence() == "A2";
  }
  ASSERT_TRUE(hit);
  ASSERT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  // The tick judges the place of the frame before.
  EXPECT_LT(lastSeen.x, -0.1 * 1425);
  EXPECT_LT(lastSeen.y, 900);
  d.h().runFor(1500);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
}

// A decoy met on the way changes nothing of the flight: the food flies on and still wins, and every coin of
// the flight counts. The winning flight is the one the search below finds first.
TEST(Level16Decoys, AShotThroughADecoyStillWinsWithEveryCoin) {
  LevelDriver d(16);
  d.h().runFor(2200);
  d.shoot(pullFor(151, 140));
  d.frame();
  touchCreature(d, "buzzer1");
  const long long credits = shell::game().karmaPoints;
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::Won);
  EXPECT_EQ(f.coinsTaken, (std::vector<std::string>{"coin1", "coin2"}));
  EXPECT_EQ(shell::game().starsWin, 2);
  EXPECT_EQ(shell::game().karmaPoints, credits + 2000);
  EXPECT_EQ(sprite(d, "buzzer1")->sequence(), "A3") << "its own steps run on beside the morp's meal";
}

// Out of the funnel, over the block and down at the morp as it rides past on its second round.
TEST(Level16Play, SearchOverPullsAndLaunchTimesFindsAWinningShot) {
  LevelDriver d(16);
  const auto found = testing_support::findWinningLaunch(
      d, {1800, 2800, 200}, {.minDegrees = 145, .maxDegrees = 157, .degreeStep = 3, .minLength = 140, .maxLength = 140});
  ASSERT_TRUE(found);
  d.h().runUntil(found->flight.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

TEST(Level16Flow, OpensFromLevel15sWinScreen) {
  EXPECT_EQ(testing_support::levelOpenedByTheWinScreenOf(15), "level16");
}

}  // namespace
