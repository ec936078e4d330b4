#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::bounceOff;
using testing_support::expectCentre;
using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::ObjectPlace;
using testing_support::Outcome;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::WallSpan;
using testing_support::wallPoint;
using testing_support::withLives;
using testing_support::WorkedLayout;
using testing_support::xWhereLineCrosses;
using testing_support::yWhereLineCrosses;

namespace {

constexpr double kOut = 1.5 * 1425;
// The ledge's centre and the pillar's left side at home.
constexpr double kLedgeHome = 784.5, kPillarHome = 855;

const std::vector<std::string> kCorner{"cornerBlock"};

double ledgeX(LevelDriver& d) { return d.level().wall("ledge")->x; }
double pillarX(LevelDriver& d) { return d.level().wall("pillar")->x; }
// Up to and including the frame at `ms`.
void runThrough(LevelDriver& d, double ms) { d.h().runUntil(ms + 1); }

// The corner block is the level's only wall on the left; the walls, the morp and the coins keep their places
// in the frame on any screen.
const ObjectPlace kFramePlaces[] = {
    {"finish", 698.25, 522}, {"coin1", 215, 558}, {"coin2", 1069.5, 450}, {"coin3", 608.25, 507},
};
const std::vector<WallSpan> kSpans{{"pillar", 855, 927, 360, 900}, {"ledge", 642, 927, 360, 432}};

// The places that stay on every screen, and then those of this one.
std::vector<ObjectPlace> inTheFrameAnd(std::vector<ObjectPlace> places) {
  places.insert(places.begin(), std::begin(kFramePlaces), std::end(kFramePlaces));
  return places;
}

void expectCornerBlock(LevelDriver& d) {
  expectCentre(d, "cornerBlock", 0, 711);
  // Its inner face runs at 45 degrees from the left edge at 392.8 to the bottom edge at 507.2.
  const engine::Point a = wallPoint(d, "cornerBlock", 1, 0), b = wallPoint(d, "cornerBlock", 1, 1);
  EXPECT_NEAR(yWhereLineCrosses(a, b, 0), 392.8, 0.05);
  EXPECT_NEAR(xWhereLineCrosses(a, b, 900), 507.2, 0.05);
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = inTheFrameAnd({{"player", 1140, 675}, {"targetRing", 1140, 675}, {"switchButton", 205, 873}}),
     .spans = kSpans,
     .drawn = {{"wall", "bounce-wall", "bounce-wall", "bounce-wall-esquina", "player"},
               {"livesCounter", "switchButton", "levelLabel"}},
     .alsoExpect =
         [](LevelDriver& d) {
           expectCornerBlock(d);
           EXPECT_EQ(d.object("finish")->alpha, 0);
         }},
    // _xDif 2 and _yDif 100: the food, the find button, the ground and the controls move up by the whole
    // _yDif, and the button 0.02 left; the walls, the morp and the coins stay.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = inTheFrameAnd({{"player", 1140, 575}, {"switchButton", 204.98, 773}}),
     .spans = kSpans,
     .alsoExpect =
         [](LevelDriver& d) {
           expectCornerBlock(d);
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 800, kTolerance);
           EXPECT_NEAR(d.object("livesCounter")->contentBounds().yMax, 800, kTolerance);
         }},
    // One food's height above the food.
    {.screen = "BonusRoll",
     .options = testing_support::withBonusRoll(),
     .places = {{"bonusLabel", 1140, 585}},
     .alsoExpect = [](LevelDriver& d) { ASSERT_EQ(d.level().attempt()._ale, 7); }},
};

class Level12Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level12Layout, WorkedPositions) { testing_support::expectWorkedLayout(12, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level12Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// One touch of the corner block: the pillar is out at 1.5w after 1000 ms and home after 2000 ms, the ledge
// out after 1500 ms and home after 3000 ms; the coins stay where they are.
TEST(Level12Slide, OneContactSlidesBothWallsOutAndHome) {
  LevelDriver d(12);
  const double at = d.h().now();
  bounceOff(d, kCorner, 1);
  struct Step {
    double ms;
    double pillar, ledge;
  };
  const Step steps[] = {
      {500, kPillarHome + (kOut - kPillarHome) / 2, kLedgeHome + (kOut - kLedgeHome) / 3},
      {1000, kOut, kLedgeHome + (kOut - kLedgeHome) * 2 / 3},
      {1500, kOut - (kOut - kPillarHome) / 2, kOut},
      {2000, kPillarHome, kOut - (kOut - kLedgeHome) / 3},
      {3000, kPillarHome, kLedgeHome},
      {4000, kPillarHome, kLedgeHome},
  };
  for (const Step& s : steps) {
    runThrough(d, at + s.ms);
    EXPECT_NEAR(pillarX(d), s.pillar, 1e-6) << s.ms << " ms";
    EXPECT_NEAR(ledgeX(d), s.ledge, 1e-6) << s.ms << " ms";
    expectPlaces(d, kFramePlaces, kTolerance);
  }
  // Only x changes.
  EXPECT_NEAR(d.level().wall("ledge")->y, 396, kTolerance);
  EXPECT_NEAR(d.level().wall("pillar")->y, 900, kTolerance);
}

TEST(Level12Slide, EndOfTheContactStartsNoSlide) {
  LevelDriver d(12);
  const engine::Handle<engine::DisplayObject> food(d.h().rt().display().stage().findByName("player")),
      block(d.level().wall("cornerBlock"));
  d.level().onCollision({engine::ContactPhase::Ended, food, block});
  d.h().runFor(500);
  EXPECT_EQ(pillarX(d), kPillarHome);
  EXPECT_EQ(ledgeX(d), kLedgeHome);
  EXPECT_EQ(d.level().attempt().bounceCount, 0);
  EXPECT_EQ(d.object("finish")->alpha, 1) << "it shows the morp all the same";
}

// A further touch during a slide sends both walls out again from where they are, with their own ways home:
// the walls rest at home 2000 ms (pillar) and 3000 ms (ledge) after the last touch. Touches on the way out, on
// the way back and with the pillar home again.
TEST(Level12Slide, ContactDuringASlideStartsTheSlidesAgain) {
  for (const double second : {500.0, 1200.0, 2500.0}) {
    LevelDriver d(12);
    const double first = d.h().now();
    bounceOff(d, kCorner, 1);
    runThrough(d, first + second - kFrameMs);
    bounceOff(d, kCorner, 1);
    const double at = d.h().now();
    d.frame();
    const double pillarThen = pillarX(d), ledgeThen = ledgeX(d);
    // Outward again, whichever way the wall was going. (Later, where the first touch's return runs beside
    // the second's way out, the return started last has the wall.)
    runThrough(d, at + 200);
    EXPECT_GT(pillarX(d), pillarThen) << second;
    EXPECT_GT(ledgeX(d), ledgeThen) << second;
    runThrough(d, at + 2000 - kFrameMs);
    EXPECT_NE(pillarX(d), kPillarHome) << second;
    runThrough(d, at + 2000);
    EXPECT_NEAR(pillarX(d), kPillarHome, 1e-6) << second;
    runThrough(d, at + 3000 - kFrameMs);
    EXPECT_NE(ledgeX(d), kLedgeHome) << second;
    runThrough(d, at + 3000);
    EXPECT_NEAR(ledgeX(d), kLedgeHome, 1e-6) << second;
    d.h().runFor(2000);
    EXPECT_NEAR(pillarX(d), kPillarHome, 1e-6) << second;
    EXPECT_NEAR(ledgeX(d), kLedgeHome, 1e-6) << second;
  }
}

// Each touch of the corner block plays the grow and the bounce sounds, a touch of another wall the bounce
// sound alone.
TEST(Level12Slide, CornerContactPlaysGrowAndBounce) {
  HarnessOptions o = levelOptions();
  o.debug = true;  // the sound bank logs every channel it plays on
  LevelDriver d(12, o);
  auto plays = [&] {
    int n = 0;
    const std::string& log = d.h().console();
    const std::string played = "[SFX] Usamos el canal";
    for (auto at = log.find(played); at != std::string::npos; at = log.find(played, at + 1)) ++n;
    return n;
  };
  const std::vector<std::string> ledge{"ledge"};
  int before = plays();
  bounceOff(d, kCorner, 1);
  EXPECT_EQ(plays(), before + 2);
  before = plays();
  bounceOff(d, ledge, 1);
  EXPECT_EQ(plays(), before + 1);
  EXPECT_EQ(d.level().attempt().bounceCount, 2);
}

// The corner block counts like every other wall: the 21st contact of a flight costs one life, whichever wall
// it is with.
TEST(Level12Slide, TwentyFirstContactWithAnyWallCostsALife) {
  for (const char* last : {"cornerBlock", "ledge", "pillar"}) {
    LevelDriver d(12, withLives(3));
    d.shoot(pullFor(90, 30));
    d.frame();
    const std::vector<std::string> walls{"cornerBlock", "ledge", "pillar"};
    bounceOff(d, walls, 20);
    EXPECT_EQ(shell::game().lives, 3) << last;
    const std::vector<std::string> lastWall{last};
    bounceOff(d, lastWall, 1);
    EXPECT_EQ(shell::game().lives, 2) << last;
    EXPECT_EQ(d.h().file("lives.data"), "2") << last;
    d.h().runFor(1000);
    EXPECT_EQ(shell::game().lives, 2) << last;
    EXPECT_EQ(d.level().attempt().canShoot, 1) << last;
  }
}

// Neither a lost life nor the pause overlay stops a slide: the walls come home on their own.
TEST(Level12Slide, SlideRunsOnThroughALostLifeAndUnderThePauseOverlay) {
  LevelDriver d(12);
  const double at = d.h().now();
  bounceOff(d, kCorner, 1);
  d.shoot({0, 0});  // straight down to the floor
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  d.waitUntilReady();
  testing_support::tapCentre(d, "pauseButton");
  runThrough(d, at + 1000);
  EXPECT_EQ(d.h().rt().scenes().overlayName(), "paused");
  EXPECT_NEAR(pillarX(d), kOut, 1e-6);
  runThrough(d, at + 3000);
  EXPECT_NEAR(pillarX(d), kPillarHome, 1e-6);
  EXPECT_NEAR(ledgeX(d), kLedgeHome, 1e-6);
}

TEST(Level12Play, SearchFindsAWinningShot) {
  LevelDriver d(12);
  Flight won;
  // Up and left, over the pillar or into the corner block.
  ASSERT_TRUE(d.findWinningPull({.minDegrees = 90, .maxDegrees = 180, .degreeStep = 5, .minLength = 100,
                                 .maxLength = 220, .lengthStep = 20},
                                &won)
                  .has_value());
  EXPECT_EQ(d.object("finish")->alpha, 1) << "the morp eats in view";
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

}  // namespace
