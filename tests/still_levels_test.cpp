#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

// What the still levels do alike, one table of levels a behaviour; each level's own layout has its own file.

using testing_support::bounceOff;
using testing_support::Flight;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::Pull;
using testing_support::pullFor;
using testing_support::PullGrid;
using testing_support::withBonusRoll;
using testing_support::withLives;

namespace {

template <typename Case>
std::string levelName(const testing::TestParamInfo<Case>& info) {
  return "Level" + std::to_string(info.param.level);
}

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
  return "Level" + std::to_string(info.param.level) + info.param.name;
}

// ---------------------------------------------------------------------------------------------------------

void trailWentAboveTheTop(LevelDriver& d) {
  const char* current = d.level().attempt().TrailSwitch == 1 ? "trailGroup" : "trailGroup2";
  auto* trail = static_cast<engine::Group*>(d.object(current));
  ASSERT_NE(trail, nullptr);
  const auto& dots = trail->children();
  EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const auto& dot) { return dot->y < 0; }));
}

struct WinCase {
  int level;
  PullGrid grid;
  // What the winning flight shows besides the win, checked on its frame of contact.
  void (*alsoCheck)(LevelDriver&) = nullptr;
};

class StillLevelWin : public testing::TestWithParam<WinCase> {};

TEST_P(StillLevelWin, SearchFindsAWinningShotThatPaysByItsStars) {
  const WinCase& c = GetParam();
  LevelDriver d(c.level);
  Flight won;
  ASSERT_TRUE(d.findWinningPull(c.grid, &won).has_value());
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.thisLevel, c.level);
  if (c.alsoCheck) c.alsoCheck(d);
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StillLevelWin,
    testing::Values(
        // Every pull flies at the top speed: the direction alone is searched. Only by the left wall can the
        // food come back under the shelf.
        WinCase{3, {.minDegrees = 90, .maxDegrees = 270, .degreeStep = 4, .minLength = 100, .maxLength = 100}},
        // Leftwards, under the pillar or over its top.
        WinCase{4, {.minDegrees = 90, .maxDegrees = 250}},
        // Over the pillar, out above the frame's top edge.
        WinCase{6, {.minDegrees = 40, .maxDegrees = 89}, trailWentAboveTheTop},
        // Only a steep shot near the engine's top speed clears the bar's upper end and carries on to the morp.
        WinCase{11, {.minDegrees = 80, .maxDegrees = 90, .degreeStep = 2, .minLength = 150, .maxLength = 230,
                     .lengthStep = 20}},
        // Under the ledge.
        WinCase{13, {.minDegrees = 50, .maxDegrees = 130, .degreeStep = 10, .minLength = 90, .maxLength = 170,
                     .lengthStep = 20}},
        // Around the block.
        WinCase{14, {.minDegrees = 60, .maxDegrees = 120, .degreeStep = 10, .minLength = 150, .maxLength = 210,
                     .lengthStep = 20}}),
    levelName<WinCase>);

// ---------------------------------------------------------------------------------------------------------

struct MissCase {
  int level;
  const char* name;
  Pull pull;
  std::optional<bool> bounces;  // whether it met a wall on its way out
  bool lostBelowTheFrame = false;
  std::optional<double> lostAtX;  // to the nearest unit
  // Where the next attempt starts.
  double startX, xTolerance;
  double startY, yTolerance;
};

class StillLevelMiss : public testing::TestWithParam<MissCase> {};

TEST_P(StillLevelMiss, CostsOneLifeStoredAtOnce) {
  const MissCase& c = GetParam();
  LevelDriver d(c.level, withLives(3));
  d.shoot(c.pull);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  if (c.bounces) {
    EXPECT_EQ(d.level().attempt().bounceCount > 0, *c.bounces);
  }
  if (c.lostBelowTheFrame) {
    EXPECT_GT(d.foodPlace().y, 900);
  }
  if (c.lostAtX) {
    EXPECT_NEAR(d.foodPlace().x, *c.lostAtX, 1);
  }
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  // One life for the whole attempt, and the next one ready.
  d.h().runUntil(f.endMs + 1000);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  EXPECT_NEAR(d.foodPlace().x, c.startX, c.xTolerance);
  EXPECT_NEAR(d.foodPlace().y, c.startY, c.yTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, StillLevelMiss,
    testing::Values(
        MissCase{3, "OffTheRightEdgePastTheShelf", pullFor(0, 100), {}, false, {}, 1111.5, kTolerance, 225, kTolerance},
        MissCase{4, "OffTheRightEdge", pullFor(30, 100), {}, false, {}, 1318.125, kTolerance, 405, kTolerance},
        MissCase{6, "NoPullFallsToTheFloor", {0, 0}, {}, false, {}, 279.3, kWorkedTolerance, 450, kTolerance},
        // Left of the bar nothing stands under the food.
        MissCase{11, "NoPull", {0, 0}, false, false, {}, 427.5, kTolerance, 675, kTolerance},
        // Low towards the morp: off the bar's lower face and back.
        MissCase{11, "Low", pullFor(45, 100), true, false, {}, 427.5, kTolerance, 675, kTolerance},
        // Slowly off the ledge's right end, down between the slabs; the start is pushed onto the ledge's top.
        MissCase{13, "ThroughTheOpenBottom", pullFor(0, 50), {}, true, {}, 712.5, kTolerance, 234 - 27, 0.5},
        // Up into the block and back down the line it went up.
        MissCase{14, "StraightUpIntoTheBlock", pullFor(90, 150), true, true, 712.5, 712.5, kTolerance, 675,
                 kTolerance}),
    caseName<MissCase>);

// ---------------------------------------------------------------------------------------------------------

struct BounceLimitCase {
  int level;
  std::vector<std::string> walls;
  Pull hop;  // up and clear of every wall, so that only the contacts given here count
  std::optional<int> bouncesAtTheNextAttempt;
};

class StillLevelBounceLimit : public testing::TestWithParam<BounceLimitCase> {};

TEST_P(StillLevelBounceLimit, TwentyFirstContactWithAnyWallCostsALife) {
  const BounceLimitCase& c = GetParam();
  LevelDriver d(c.level, withLives(3));
  d.shoot(c.hop);
  d.frame();
  bounceOff(d, c.walls, 20);
  EXPECT_EQ(shell::game().lives, 3);
  bounceOff(d, c.walls, 1);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  d.h().runFor(100 + kFrameMs);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  // The next attempt starts afresh.
  d.h().runFor(1000);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  if (c.bouncesAtTheNextAttempt) {
    EXPECT_EQ(d.level().attempt().bounceCount, *c.bouncesAtTheNextAttempt);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StillLevelBounceLimit,
                         testing::Values(BounceLimitCase{11, {"leftWall", "diagonalWall"}, pullFor(90, 50), {}},
                                         // The ledge under the food touches it at once.
                                         BounceLimitCase{13, {"ledge", "leftSlope", "rightSlope"}, pullFor(90, 50), 1},
                                         // A short hop, clear of the block.
                                         BounceLimitCase{14, {"block", "leftSlope", "rightSlope"}, pullFor(90, 30), {}}),
                         levelName<BounceLimitCase>);

// ---------------------------------------------------------------------------------------------------------

// The level entered with a bonus roll of seven, and the label that shows it.
template <typename Case>
class BonusLabelTest : public testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    driver.emplace(this->GetParam().level, withBonusRoll());
    ASSERT_EQ(driver->level().attempt()._ale, 7);
    label = driver->object("bonusLabel");
    ASSERT_NE(label, nullptr);
  }

  std::optional<LevelDriver> driver;
  engine::DisplayObject* label = nullptr;
};

struct LabelCase {
  int level;
  double x, y, xTolerance;
  std::optional<double> anchorX, anchorY;
};

class StillLevelBonusLabel : public BonusLabelTest<LabelCase> {};

TEST_P(StillLevelBonusLabel, PlacedByTheFood) {
  const LabelCase& c = GetParam();
  EXPECT_NEAR(label->x, c.x, c.xTolerance);
  EXPECT_NEAR(label->y, c.y, kTolerance);
  if (c.anchorX) {
    EXPECT_NEAR(label->anchorX, *c.anchorX, kTolerance);
  }
  if (c.anchorY) {
    EXPECT_NEAR(label->anchorY, *c.anchorY, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StillLevelBonusLabel,
                         testing::Values(
                             // One food height below the food.
                             LabelCase{6, 279.3, 450 + 90, kWorkedTolerance},
                             // One food height above the food.
                             LabelCase{11, 427.5, 585, kTolerance, 0.5},
                             // Beside the food, growing rightwards.
                             LabelCase{13, 737.5, 225, kTolerance, 0, 0.5}, LabelCase{14, 737.5, 675, kTolerance, 0, 0.5}),
                         levelName<LabelCase>);

struct LeftwardLabelCase {
  int level;
  double foodX, foodY;
};

class StillLevelBonusLabelLeftwards : public BonusLabelTest<LeftwardLabelCase> {};

TEST_P(StillLevelBonusLabelLeftwards, GrowsLeftwardsFromBesideTheFood) {
  const LeftwardLabelCase& c = GetParam();
  const auto b = label->contentBounds();
  EXPECT_NEAR(b.xMax, c.foodX - 25, kTolerance);
  EXPECT_NEAR(b.xMax - b.xMin, 250 * 1.4, kTolerance);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, c.foodY, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Levels, StillLevelBonusLabelLeftwards,
                         testing::Values(LeftwardLabelCase{3, 1111.5, 225}, LeftwardLabelCase{4, 1318.125, 405}),
                         levelName<LeftwardLabelCase>);

}  // namespace
