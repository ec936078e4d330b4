#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/launch_search.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_levels.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::atShow;
using testing_support::carouselTurns;
using testing_support::doorPutBacks;
using testing_support::Flight;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::periods;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::throughALostLifeAndThePause;
using testing_support::Turn;
using testing_support::turnPeriods;
using testing_support::withBonusRoll;
using testing_support::withLives;
using testing_support::WorkedLayout;

namespace {

// Box2D keeps positions in single precision.
constexpr double kUnits = 1e-3;
// A turn: from 0.4h up to 50 above the top, 410 units at 0.28w (13.3 units) a frame, rounded up.
constexpr int kTurnFrames = 31;
constexpr double kRise = 0.28 * 1425 / 30;

const WorkedLayout kLayouts[] = {
    // The centre line is x 712.5; every rider starts behind the column.
    {.screen = "Design",
     .settleFrames = 0,
     .places = {{"player", 783.75, 675},
                {"finish", 712.5, 360},
                {"buzzer1", 712.5, 360},
                {"buzzer2", 712.5, 360},
                {"coin1", 855, 171},
                {"coin2", 858.75, 508.5},
                {"coin3", 808.75, 171}},
     .spans = testing_support::closedDoorsAnd({{"centerBlock1", 641.25, 783.75, 247.5, 400.5},
                                               {"centerBlock2", 641.25, 783.75, 306, 378},
                                               {"centerBlock3", 641.25, 783.75, 337.5, 490.5}}),
     .centres = {{"leftSlope", -139.65, 237.6}, {"rightSlope", 1564.65, 237.6}},
     .alsoExpect = [](LevelDriver& d) { EXPECT_NEAR(d.level().wall("leftSlope")->height(), 1260, kTolerance); }},
    // _xDif 2 and _yDif 100: the centre line, the riders, the food and the coins move left by 1; the morp's
    // first start and the food rise by 100; the decoys, the doors, the column and the coins keep their heights.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .settleFrames = 0,
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 782.75, 575},
                {"finish", 711.5, 260},
                {"buzzer1", 711.5, 360},
                {"buzzer2", 711.5, 360},
                {"coin1", 854, 171},
                {"coin2", 857.75, 508.5},
                {"coin3", 807.75, 171}},
     .spans = {{"leftDoor1", 569, 711.5, 270, 342}, {"centerBlock1", 640.25, 782.75, 247.5, 400.5}},
     .centres = {{"leftSlope", -140.65, 237.6}}},
    // The riders under the doors, the column and the slopes; the food in its usual layer, under the ground.
    {.screen = "DrawingOrder",
     .settleFrames = 0,
     .drawn = {testing_support::underTheDoorLevelsWalls({"finish", "buzzer1", "buzzer2"}, "player"),
               {"coin3", "ground", "pauseButton"}}},
    {.screen = "BonusRoll", .options = withBonusRoll(), .places = {{"bonusLabel", 783.75, 765}}},
};

class Level18Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level18Layout, WorkedPositions) { testing_support::expectWorkedLayout(18, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level18Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// Straight up the centre line, one rider at a time: the morp's first turn from show, then every turn 31
// frames (about 1.03 s) and the ring every 93 (about 3.08 s).
TEST(Level18Carousel, RidersRiseInTurnsInRingOrder) {
  LevelDriver d = atShow(18);
  const auto turns = carouselTurns(d, 4 * kTurnFrames + 2);
  // The first turn's last frame is the 32nd: it starts before the first step.
  EXPECT_EQ(turns, (std::vector<Turn>{{kTurnFrames + 1, 1}, {2 * kTurnFrames + 1, 2}, {3 * kTurnFrames + 1, 0},
                                      {4 * kTurnFrames + 1, 1}}));
  EXPECT_NEAR(kTurnFrames * kFrameMs, 410 / 399.0 * 1000, kFrameMs);
  EXPECT_NEAR(3 * kTurnFrames * kFrameMs, 3 * 410 / 399.0 * 1000, 3 * kFrameMs);
  // Every rider on the centre line.
  for (const char* rider : {"finish", "buzzer1", "buzzer2"}) EXPECT_NEAR(d.object(rider)->x, 712.5, kUnits) << rider;
}

// The first turn is shorter on a lower screen: it starts _yDif higher; later ones start at 0.4h.
TEST(Level18Carousel, TheMorpsFirstTurnStartsHigherOnALowerScreen) {
  LevelDriver d = atShow(18, sixteenByNine());
  const auto turns = carouselTurns(d, 2 * kTurnFrames);
  ASSERT_EQ(turns.size(), 2u);
  // 310 units up to -50: 23.3 frames' rise.
  EXPECT_EQ(turns[0].frame, 25);
  EXPECT_EQ(turns[1].frame - turns[0].frame, kTurnFrames);
}

// A rider is stopped where it passes 50 above the top: no parking move.
TEST(Level18Carousel, ARiderStopsJustAboveTheTop) {
  LevelDriver d = atShow(18);
  carouselTurns(d, 2 * kTurnFrames + 1);
  for (const char* rider : {"finish", "buzzer1"}) {
    auto* r = d.object(rider);
    EXPECT_LE(r->y, -50) << rider;
    EXPECT_GT(r->y, -50 - kRise - kUnits) << rider;
    EXPECT_NEAR(d.h().rt().physics().linearVelocity(r).y, 0, kUnits) << rider;
  }
  EXPECT_NEAR(d.object("buzzer2")->y, 360 - kRise * 1, kUnits) << "the third rises from behind the column";
}

// Nothing stops the doors or the ring: not a lost life, not the pause overlay.
TEST(Level18Movers, DoorsAndRidersRunOnThroughALostLifeAndUnderThePauseOverlay) {
  const int framesPerCycle[] = {30, 35, 39};
  LevelDriver d(18, withLives(3), 0);
  d.runFrames(18);
  const int lives = shell::game().lives;
  // Dropped straight onto the floor.
  const auto putBacks = doorPutBacks(d, 300, throughALostLifeAndThePause(d, {1, 100, 200}));
  EXPECT_EQ(shell::game().lives, lives - 1);
  for (int row = 0; row < 3; ++row) {
    for (int period : periods(putBacks.frames[row])) EXPECT_EQ(period, framesPerCycle[row]) << "row " << row + 1;
    // To the end of the run.
    ASSERT_FALSE(putBacks.frames[row].empty()) << "row " << row + 1;
    EXPECT_GT(putBacks.frames[row].back(), 300 - framesPerCycle[row]) << "row " << row + 1;
  }
  // The riders kept to the same ring: the morp is back at its third turn's place.
  const auto later = carouselTurns(d, 3 * kTurnFrames);
  EXPECT_EQ(later.size(), 3u);
  for (int period : turnPeriods(later)) EXPECT_EQ(period, kTurnFrames);
}

// A morp stopped above the top keeps its body: a food that flies up to it there wins.
TEST(Level18Play, AStoppedMorpAboveTheTopStillWins) {
  LevelDriver d(18);
  bool wonAtTheTop = false;
  for (double wait = 0; wait <= 400 && !wonAtTheTop; wait += 100)
    for (double degrees = 78; degrees <= 84 && !wonAtTheTop; degrees += 3) {
      const Flight f = d.enterWaitAndShoot(wait, pullFor(degrees, 200));
      auto* morp = d.object("finish");
      wonAtTheTop = f.outcome == Outcome::Won && morp->y <= -50 &&
                    d.h().rt().physics().linearVelocity(morp).y == 0;
    }
  EXPECT_TRUE(wonAtTheTop);
}

// Up the right of the column while the doors stand open, at the morp as it rises above the column.
TEST(Level18Play, SearchOverPullsAndLaunchTimesFindsAWinningShot) {
  LevelDriver d(18);
  const auto found = testing_support::findWinningLaunch(
      d, {800, 1500, kFrameMs}, {.minDegrees = 66, .maxDegrees = 72, .degreeStep = 3, .minLength = 140, .maxLength = 140});
  ASSERT_TRUE(found);
  d.h().runUntil(found->flight.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

TEST(Level18Flow, OpensFromLevel17sWinScreen) {
  EXPECT_EQ(testing_support::levelOpenedByTheWinScreenOf(17), "level18");
}

}  // namespace
