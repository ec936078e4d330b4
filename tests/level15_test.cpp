#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "engine/platform/script.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_levels.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::atShow;
using testing_support::bounceOff;
using testing_support::doorPutBacks;
using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::leaveForAScene;
using testing_support::LevelDriver;
using testing_support::periods;
using testing_support::pullFor;
using testing_support::PullGrid;
using testing_support::sixteenByNine;
using testing_support::throughALostLifeAndThePause;
using testing_support::withLives;
using testing_support::WorkedLayout;

namespace {

// Box2D keeps positions in single precision.
constexpr double kUnits = 1e-3;

// At show "will", before the doors have moved.
const WorkedLayout kLayouts[] = {
    // The centre line is x 712.5; coin1 stands a coin's height (45) above the morp.
    {.screen = "Design",
     .settleFrames = 0,
     .places = {{"player", 819.375, 675},
                {"finish", 712.5, 198},
                {"coin1", 944.375, 153},
                {"coin2", 862.125, 508.5},
                {"coin3", 944.375, 213},
                {"targetRing", 819.375, 675}},
     .spans = testing_support::closedDoorsAnd({{"centerBlock1", 641.25, 783.75, 234, 306},
                                               {"centerBlock2", 641.25, 783.75, 306, 378},
                                               {"centerBlock3", 641.25, 783.75, 337.5, 490.5}}),
     .centres = {{"leftSlope", -139.65, 237.6}, {"rightSlope", 1564.65, 237.6}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.level().wall("leftSlope")->rotation, 25);
           EXPECT_EQ(d.level().wall("rightSlope")->rotation, -25);
           EXPECT_NEAR(d.level().wall("leftSlope")->height(), 1080, kTolerance);
         }},
    // _xDif 2 and _yDif 100: the centre line, the food and the coins move left by 1; the morp, the food and
    // the coins by the morp rise by 100; the doors, the column and coin2 keep their heights.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .settleFrames = 0,
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 818.375, 575},
                {"finish", 711.5, 98},
                {"coin1", 943.375, 53},
                {"coin2", 861.125, 508.5},
                {"coin3", 943.375, 113}},
     .spans = {{"leftDoor1", 569, 711.5, 270, 342},
               {"rightDoor3", 711.5, 854, 414, 486},
               {"centerBlock1", 640.25, 782.75, 234, 306}},
     .centres = {{"leftSlope", -140.65, 237.6}, {"rightSlope", 1563.65, 237.6}}},
    // The morp under the doors and the column; the food over the ground, under the controls.
    {.screen = "DrawingOrder",
     .settleFrames = 0,
     .drawn = {testing_support::underTheDoorLevelsWalls({"finish"}, "targetRing"),
               {"coin3", "ground", "player", "pauseButton"}}},
};

class Level15Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level15Layout, WorkedPositions) { testing_support::expectWorkedLayout(15, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level15Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

struct RowCase {
  int row;
  double cycleMs;  // the time the left door needs from the centre line to its limit
  int framesPerCycle;
};

// A row is put back on the first frame on which its left door's inner edge is at or past the limit, so
// each cycle lasts the frames that cover the travel, rounded up.
TEST(Level15Doors, EachRowIsPutBackOnItsOwnCycle) {
  const RowCase rows[] = {{1, 1000, 30}, {2, 8000 / 7.0, 35}, {3, 9000 / 7.0, 39}};
  LevelDriver d = atShow(15);
  const auto putBacks = doorPutBacks(d, 200);
  EXPECT_TRUE(putBacks.bothDoorsEveryTime);
  for (const RowCase& c : rows) {
    const auto& frames = putBacks.frames[c.row - 1];
    ASSERT_GE(frames.size(), 4u) << "row " << c.row;
    // The first cycle also waits for the frame after show.
    EXPECT_EQ(frames.front(), c.framesPerCycle + 1) << "row " << c.row;
    for (int period : periods(frames)) {
      EXPECT_EQ(period, c.framesPerCycle) << "row " << c.row;
      EXPECT_GE(period * kFrameMs, c.cycleMs - kTolerance) << "row " << c.row;
      EXPECT_LT(period * kFrameMs, c.cycleMs + kFrameMs) << "row " << c.row;
    }
  }
}

TEST(Level15Doors, DoorsSlideApartAtAFixedSpeedAndArePutBackOnTheCentreLine) {
  LevelDriver d = atShow(15);
  auto* left = d.level().wall("leftDoor2").get();
  auto* right = d.level().wall("rightDoor2").get();
  const double step = 0.35 * 1425 / 30;
  d.frame();
  EXPECT_NEAR(left->x, 712.5 - step, kUnits);
  EXPECT_NEAR(right->x, 712.5 + step, kUnits);
  EXPECT_NEAR(left->y, 342, kUnits);
  const auto putBacks = doorPutBacks(d, 40);
  ASSERT_FALSE(putBacks.frames[1].empty());
  // Put back before the frame's step, which then moves both out again.
  EXPECT_NEAR(left->x, 712.5 - step * (40 - putBacks.frames[1].front() + 1), kUnits);
  EXPECT_NEAR(right->x, 712.5 + step * (40 - putBacks.frames[1].front() + 1), kUnits);
  EXPECT_NEAR(left->y, 342, kUnits) << "only x is put back";
}

// Neither a lost life nor the pause overlay touches the doors: every row keeps its cycle through both.
TEST(Level15Doors, RowsCycleOnThroughALostLifeAndThePauseOverlay) {
  LevelDriver d(15, withLives(3), 0);
  d.runFrames(18);
  const int lives = shell::game().lives;
  // Dropped straight onto the floor.
  const auto putBacks = doorPutBacks(d, 240, throughALostLifeAndThePause(d, {1, 80, 160}));
  EXPECT_EQ(shell::game().lives, lives - 1);
  const int perCycle[] = {30, 35, 39};
  for (int row = 0; row < 3; ++row) {
    for (int period : periods(putBacks.frames[row])) EXPECT_EQ(period, perCycle[row]) << "row " << row + 1;
    // To the end of the run.
    ASSERT_FALSE(putBacks.frames[row].empty()) << "row " << row + 1;
    EXPECT_GT(putBacks.frames[row].back(), 240 - perCycle[row]) << "row " << row + 1;
  }
}

// Once the level is hidden its clean-up ends the put-backs: the doors slide on outwards until the level is
// removed (here by nothing).
TEST(Level15Doors, NoRowIsPutBackOnceTheLevelIsHidden) {
  LevelDriver d = atShow(15);
  d.runFrames(20);
  const engine::Handle<engine::Rect> door = d.level().wall("leftDoor1");
  leaveForAScene(d);
  d.runFrames(30);
  ASSERT_TRUE(door);
  EXPECT_LT(door->x, 0.15 * 1425 - 15 * 0.35 * 1425 / 30);
}

TEST(Level15Play, TwentyFirstContactWithADoorTheColumnOrASlopeCostsALife) {
  LevelDriver d(15, withLives(3));
  d.shoot(pullFor(-90, 50));
  d.frame();
  const std::string walls[] = {"leftDoor1", "rightDoor3", "centerBlock2", "rightSlope"};
  bounceOff(d, walls, 20);
  EXPECT_EQ(shell::game().lives, 3);
  bounceOff(d, walls, 1);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
}

// Up the right of the column while the doors stand open, and down onto the morp.
TEST(Level15Play, SearchFindsAWinningShot) {
  LevelDriver d(15);
  Flight won;
  ASSERT_TRUE(d.findWinningPull(PullGrid{.minDegrees = 60, .maxDegrees = 80, .degreeStep = 2, .minLength = 180,
                                         .maxLength = 220, .lengthStep = 20},
                                &won)
                  .has_value());
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

// From the menu's play at 2500 ms, a pull of 200 units to the left from 4000 to 4067 ms sends the food
// across the floor line in the physics step of the frame of 4533 ms. The menu's button pressed in that
// frame, before the step, leaves the attempt with nothing taken; pressed a frame later, after the death,
// the life is gone.
TEST(Level15Play, TheMenuPressedInTheFrameOfADeathCostsNoLife) {
  struct Case {
    const char* menuAt;  // none: the death happens
    int lives;
    int livesAfter;
    const char* sceneAfter;
  };
  const Case cases[] = {
      {nullptr, 3, 2, "level15"}, {"4500", 3, 3, "menu"}, {"4533", 3, 3, "menu"}, {"4533", 1, 1, "menu"},
      {"4566", 3, 2, "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("menu at ") + (c.menuAt ? c.menuAt : "none") + ", lives " + std::to_string(c.lives));
    std::string script = "2500 tap 712.5 338\n4000 touch began 819.375 675\n4067 touch ended 619.375 675\n";
    if (c.menuAt) script += std::string(c.menuAt) + " tap 1395 864\n";
    const engine::ScriptParse parsed = engine::parseScript(script);
    ASSERT_EQ(parsed.error, "");
    HarnessOptions o;
    o.files = {{"resumeLVL.data", "15"}, {"furthestLVL.data", "15"}, {"lives.data", std::to_string(c.lives)}};
    o.script = parsed.events;
    testing_support::Harness h(o);
    h.runUntil(6000);
    EXPECT_EQ(h.scene(), c.sceneAfter);
    EXPECT_EQ(shell::game().lives, c.livesAfter);
    EXPECT_EQ(h.file("lives.data"), std::to_string(c.livesAfter));
  }
}

TEST(Level15Flow, OpensFromLevel14sWinScreen) {
  EXPECT_EQ(testing_support::levelOpenedByTheWinScreenOf(14), "level15");
}

}  // namespace
