#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/value_store.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_levels.hpp"
#include "tests/support/shots.hpp"

using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kStraightDown;
using testing_support::kStraightUp;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::Outcome;
using testing_support::Pull;
using testing_support::pullFor;
using testing_support::sixteenByNine;
using testing_support::withLives;
using testing_support::withSeed;

namespace {

// The scenes asked for since `fromMs`, by name.
std::vector<std::string> requestsSince(LevelDriver& d, double fromMs) {
  std::vector<std::string> names;
  // The bound is inclusive: callers read now() just before a tap, and a request made at that same
  // instant has to count.
  for (const auto& [ms, name] : d.h().rt().scenes().requests())
    if (ms >= fromMs) names.push_back(name);
  return names;
}

// The time of the first request for the scene in the log, or nullopt if it was not asked for. A
// repeated request does not show here; requestsSince() is for that.
std::optional<double> requestedAt(LevelDriver& d, const std::string& scene) {
  for (const auto& [ms, name] : d.h().rt().scenes().requests())
    if (name == scene) return ms;
  return std::nullopt;
}

// Finds the other object by its display name, so it suits objects whose name is their own, such as
// the floor sensor "wall" or the morp "finish".
engine::Contact contact(engine::ContactPhase phase, LevelDriver& d, const std::string& other) {
  auto& stage = d.h().rt().display().stage();
  return {phase, stage.findByName("player"), stage.findByName(other)};
}

// Takes the wall by handle, because the walls share the display name "bounce-wall": level 2 has
// two of them, and a search by name could not choose between them.
engine::Contact contactWith(engine::ContactPhase phase, LevelDriver& d, const engine::Handle<engine::Rect>& wall) {
  return {phase, d.h().rt().display().stage().findByName("player"), engine::Handle<engine::DisplayObject>(wall)};
}

// Down and up at the same instant on the object's own x and y. Give another touchId when a first
// finger may still be down. The ASSERT leaves this helper alone, not the test that called it, so
// after a missing object the test goes on without the tap.
void tapObject(LevelDriver& d, const std::string& name, int touchId = 0) {
  auto* o = d.object(name);
  ASSERT_NE(o, nullptr) << name;
  d.h().touch(engine::TouchPhase::Began, o->x, o->y, touchId);
  d.h().touch(engine::TouchPhase::Ended, o->x, o->y, touchId);
}

// Lowest and highest angle of the search for a winning shot, indexed by the level number. Row 0
// just fills the place of a level 0, so level 1 searches 20 to 85 degrees and level 2 -60 to 60.
const double kSearchAngles[][2] = {{0, 0}, {20, 85}, {-60, 60}};

// ---------------------------------------------------------------------------------------------------------

struct Place {
  // Rows of both levels stand in one table; the test picks those whose level matches the one it
  // has built.
  int level;
  const char* object;
  double x, y;
};

// The bounds a wall should fill. `wall` is the key given to LevelScene::wall(), not the display
// name.
struct Span {
  int level;
  const char* wall;
  double xMin, xMax, yMin, yMax;
};

TEST(LevelLayout, WorkedPositionsAtTheDesignSize) {
  const Place places[] = {
      {1, "player", 285, 675},      {1, "finish", 1033.125, 720}, {1, "coin1", 460, 135},
      {1, "coin2", 755.25, 425},    {1, "coin3", 988.125, 620},   {1, "wall", 0, 910},
      {2, "player", 356.25, 225},   {2, "finish", 1068.75, 162},  {2, "coin1", 391.25, 275},
      {2, "coin2", 712.5, 760},     {2, "coin3", 1023.75, 262},   {2, "wall", 0, 910},
  };
  // The numbers are shares of the 1425 by 900 frame: bounceWall runs from 0.37w to 0.57w, with its
  // top at 0.5h. The hanging pillar is 3600 high, four frame heights, so its top lies far above
  // the frame and just its foot at 450 hangs into view.
  const Span spans[] = {
      {1, "bounceWall", 527.25, 812.25, 450, 900},  // risen
      {2, "wall2", 605.625, 819.375, 810, 900},
      {2, "hangingPillar", 605.625, 819.375, -3150, 450},
  };
  for (int number : {1, 2}) {
    LevelDriver d(number);
    for (const Place& p : places) {
      if (p.level != number) continue;
      auto* o = d.object(p.object);
      ASSERT_NE(o, nullptr) << p.object;
      EXPECT_NEAR(o->x, p.x, kTolerance) << "level " << number << " " << p.object;
      EXPECT_NEAR(o->y, p.y, kTolerance) << "level " << number << " " << p.object;
    }
    for (const Span& s : spans) {
      if (s.level != number) continue;
      auto* wall = d.level().wall(s.wall).get();
      ASSERT_NE(wall, nullptr) << s.wall;
      const auto b = wall->contentBounds();
      EXPECT_NEAR(b.xMin, s.xMin, kTolerance) << s.wall;
      EXPECT_NEAR(b.xMax, s.xMax, kTolerance) << s.wall;
      EXPECT_NEAR(b.yMin, s.yMin, kTolerance) << s.wall;
      EXPECT_NEAR(b.yMax, s.yMax, kTolerance) << s.wall;
      EXPECT_EQ(wall->name, "bounce-wall");
    }
  }
}

TEST(LevelLayout, BuildsEveryObjectInItsDrawingOrder) {
  const std::vector<std::string> level1 = {
      "background", "cometa",     "cascadad",    "piedrad",    "cascadai",     "piedrai",      "piedrai2",
      "arbolizq",   "Arboli",     "Arbold",      "finish",     "wall",         "player",       "targetRing",
      "bounce-wall", "coin1",     "coin2",       "coin3",      "ground",       "pauseButton",  "menuButton",
      "livesCounter", "levelLabel", "trailGroup", "trailGroup2"};
  std::vector<std::string> level2 = level1;
  // The older variant makes its walls right after the floor sensor.
  level2.erase(level2.begin() + 14);
  // The erase has taken out level 1's single wall at index 14. Index 12 is the player's, right
  // behind the floor sensor at 11, so both walls land between the two. The erase has to come
  // first: after the insert, index 14 would be the player.
  level2.insert(level2.begin() + 12, {"bounce-wall", "bounce-wall"});
  for (const auto& [number, expected] : {std::pair{1, level1}, std::pair{2, level2}}) {
    LevelDriver d(number);
    std::vector<std::string> names;
    // Children are listed from back to front, so equal lists mean that the same things cover each
    // other.
    for (const auto& child : d.level().view().children()) names.push_back(child->name);
    EXPECT_EQ(names, expected) << "level " << number;
  }
}

TEST(LevelLayout, SixteenByNineScreen) {
  for (int number : {1, 2}) {
    LevelDriver d(number, sixteenByNine());
    const play::Frame& f = d.level().frame();
    // The frame keeps its design size on the shorter screen; _yDif says how much of its height is
    // cut off, which puts the visible bottom at 900 - 100 = 800.
    EXPECT_EQ(f.w, 1425);
    EXPECT_EQ(f.h, 900);
    EXPECT_EQ(f._xDif, 2);
    EXPECT_EQ(f._yDif, 100);
    // The floor sensor does not follow the visible bottom: it stays at 910, 110 below it.
    EXPECT_EQ(d.object("wall")->y, 910);
    EXPECT_NEAR(d.object("livesCounter")->contentBounds().yMax, 800, kTolerance);
    EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 800, kTolerance);
    if (number == 1) {
      // Level 1's food and morp rise by the whole _yDif, 675 to 575 and 720 to 620, while level
      // 2's keep their height in the branch below.
      EXPECT_NEAR(d.foodPlace().y, 575, kTolerance);
      EXPECT_NEAR(d.object("finish")->y, 620, kTolerance);
      const auto wall = d.level().wall("bounceWall")->contentBounds();
      EXPECT_NEAR(wall.yMin, 450, kTolerance);
      EXPECT_NEAR(wall.yMax, 900, kTolerance);  // its foot stays below the visible bottom
      // The two variants shift the button by different amounts: here 2 * 1.4 * 1.4 = 3.92 puts it
      // at 1321.08, in level 2 2 * 1.4 = 2.8 puts it at 1322.2.
      EXPECT_NEAR(d.object("pauseButton")->x, 1425 - 100 - 2 * 1.4 * 1.4, kTolerance);
    } else {
      EXPECT_NEAR(d.foodPlace().y, 225, kTolerance);
      EXPECT_NEAR(d.object("finish")->y, 162, kTolerance);
      EXPECT_NEAR(d.level().wall("wall2")->contentBounds().yMin, 710, kTolerance);
      EXPECT_NEAR(d.level().wall("hangingPillar")->contentBounds().yMax, 350, kTolerance);
      EXPECT_NEAR(d.object("pauseButton")->x, 1425 - 100 - 2 * 1.4, kTolerance);
    }
  }
}

TEST(LevelLayout, WallStartsBelowTheVisibleBottomAndRisesIn550Ms) {
  // A bare harness, because a LevelDriver hands over level 1 with its wall already risen, too late
  // to see it start.
  testing_support::Harness h(sixteenByNine());
  h.rt().scenes().gotoScene("level1");
  while (h.scene() != "level1") h.rt().frame();
  auto* level = dynamic_cast<play::LevelScene*>(h.rt().scenes().current());
  // The loop stops after the frame that brought the level up, when the clock has already moved on,
  // so the show lies one frame back.
  const double shownAt = h.now() - kFrameMs;
  auto* wall = level->wall("bounceWall").get();
  EXPECT_NEAR(wall->y, 800, kTolerance);
  // One frame before the end the wall must still be short of 450, and one frame after it must have
  // arrived. The extra millisecond puts the clock just past a frame's time, so that rounding
  // cannot leave that frame out.
  h.runUntil(shownAt + 550 - kFrameMs + 1);
  EXPECT_GT(wall->y, 450);
  h.runUntil(shownAt + 550 + kFrameMs + 1);
  EXPECT_NEAR(wall->y, 450, kTolerance);
}

// A wall asked for by a name the level does not make is no quiet empty handle: the error is logged, and the
// harness fails the test that asked.
TEST(LevelLayout, AWallByANameTheLevelDoesNotMakeIsLoggedAndFailsTheTest) {
  const std::string error = "level 1 has no wall \"bounce-wall\"";  // its drawn name, not its own
  EXPECT_NONFATAL_FAILURE(
      {
        LevelDriver d(1, levelOptions(), 0);
        EXPECT_FALSE(d.level().wall("bounce-wall"));
        const auto& errors = engine::loggedErrors();
        EXPECT_NE(std::find(errors.begin(), errors.end(), error), errors.end());
      },
      error);
}

TEST(LevelLayout, InterfaceScaleByDevice) {
  struct Device {
    const char* model;
    bool device;
    std::optional<std::pair<double, double>> inches;
    double uiScale;
  };
  // The size in inches decides for Android: 6 by 3 has a side above 5 and gets 1, 4 by 2 gets 1.4.
  // The iPad row gives no size and keeps 1.4.
  const Device devices[] = {
      {"Pixel", true, std::pair{6.0, 3.0}, 1},  // an Android tablet: a side above 5 inches
      {"Pixel", true, std::pair{4.0, 2.0}, 1.4},
      {"iPad", true, std::nullopt, 1.4},
      {nullptr, false, std::nullopt, 1.4},  // the simulator
  };
  for (const Device& dev : devices) {
    HarnessOptions o = levelOptions();
    // A null model leaves the one from levelOptions() in place.
    if (dev.model) o.model = dev.model;
    o.device = dev.device;
    o.inches = dev.inches;
    LevelDriver d(1, o);
    EXPECT_EQ(d.level().frame().uiScale, dev.uiScale) << (dev.model ? dev.model : "simulator");
    for (const char* name : {"player", "finish", "coin1", "pauseButton", "livesCounter", "levelLabel"})
      EXPECT_EQ(d.object(name)->xScale, dev.uiScale) << name;
  }
}

// ---------------------------------------------------------------------------------------------------------

class LevelWin : public testing::TestWithParam<int> {};

// The search tries pulls between the level's two angles until one wins and leaves that flight in
// `won`. From its end the test follows the eating sequence: A2 at the contact, A3 after 1000 ms,
// and the request for "win" after 3000 ms.
TEST_P(LevelWin, SearchFindsAWinningShotThatPaysByItsStars) {
  const int number = GetParam();
  LevelDriver d(number);
  Flight won;
  ASSERT_TRUE(d.findWinningPull(kSearchAngles[number][0], kSearchAngles[number][1], &won).has_value());
  const shell::GameState& g = shell::game();
  // Not stored yet: the win screen stores the credits.
  EXPECT_EQ(d.h().file("karmaPoints.data"), "0");

  auto* creature = dynamic_cast<engine::Sprite*>(d.object("finish"));
  EXPECT_EQ(creature->sequence(), "A2");
  // A missing time becomes -1, which the later comparison with thisTime cannot match, so a clock
  // without a value fails the test.
  const int seconds = g.thisTime.value_or(-1);
  d.h().runUntil(won.endMs + 1000 + 1);
  EXPECT_EQ(creature->sequence(), "A3");
  EXPECT_FALSE(requestedAt(d, "win"));
  d.h().runUntil(won.endMs + 3000 + 1);
  // Read from the request log, which holds the exact time of the request, whereas the scene itself
  // changes in its own time.
  const auto winAt = requestedAt(d, "win");
  ASSERT_TRUE(winAt);
  EXPECT_NEAR(*winAt - won.endMs, 3000, kTolerance);
  EXPECT_EQ(g.thisTime, seconds);  // the clock stopped at the contact
  EXPECT_EQ(g.thisLevel, number);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWin, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

TEST(LevelCredits, ByStarsAndTheRollOfSeven) {
  struct Case {
    int stars, ale;
    long long credits;
  };
  // None to three stars pay 0, 1000, 2000 and 5000. A roll of 7 doubles that, so three stars give
  // 10000 and none still give 0; the rolls 1, 6 and 10 stand for those that change nothing.
  const Case cases[] = {{0, 1, 0},    {1, 1, 1000},  {2, 10, 2000}, {3, 6, 5000},
                        {0, 7, 0},    {1, 7, 2000},  {2, 7, 4000},  {3, 7, 10000}};
  for (const Case& c : cases) EXPECT_EQ(play::creditsFor(c.stars, c.ale), c.credits) << c.stars << " " << c.ale;
}

// Seeds whose first two draws of 1 to 10 (the level's roll at create, then after the first lost life) are
// as asked.
std::uint64_t seedRolling(bool firstIsSeven, bool secondIsSeven) {
  // These draws have to match the level's in range and order, with no other draw before them, or
  // the seed would give the level different rolls. The loop has no upper bound, but with even
  // draws about 9 seeds in 100 give a seven followed by another number, so it ends soon.
  for (std::uint64_t seed = 1;; ++seed) {
    shell::random::seed(seed);
    const bool first = shell::random::between(1, 10) == 7;
    const bool second = shell::random::between(1, 10) == 7;
    if (first == firstIsSeven && second == secondIsSeven) return seed;
  }
}

TEST(LevelCredits, RollOfSevenAtCreateServesTheIceFoodAndDoublesTheWin) {
  const Pull pull = testing_support::shotPull(2);
  LevelDriver d(2, withSeed(seedRolling(true, false)));
  ASSERT_EQ(d.level().attempt()._ale, 7);
  auto* label = d.object("bonusLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parent(), &d.h().rt().display().stage());  // above the scene's view
  // The label has faded in fully by 2500 ms and is gone again just after 4000 ms. Both are checked
  // before the shot, while the food still waits.
  d.h().runUntil(d.enteredAt() + 2500 + 1);
  EXPECT_NEAR(label->alpha, 1, kTolerance);
  d.h().runUntil(d.enteredAt() + 4000 + kFrameMs);
  EXPECT_EQ(d.object("bonusLabel"), nullptr);

  d.shoot(pull);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::Won);
  // Level 2's pinned shot takes all three coins: 5000, doubled.
  EXPECT_EQ(shell::game().karmaPoints, 10000);
}

TEST(LevelCredits, RollAfterALostLifeDecidesTheDoubling) {
  const Pull pull = testing_support::shotPull(2);
  // The first roll is not a seven, so no label is made. The second one is, and it is the latest
  // roll that counts when the win is paid.
  LevelDriver d(2, withSeed(seedRolling(false, true)));
  EXPECT_EQ(d.object("bonusLabel"), nullptr);
  d.shoot(kStraightDown);
  ASSERT_EQ(d.fly().outcome, Outcome::LifeLost);
  // The new roll belongs to the next attempt, so it is read once the level can be shot again.
  d.waitUntilReady();
  EXPECT_EQ(d.level().attempt()._ale, 7);
  EXPECT_EQ(d.object("bonusLabel"), nullptr);  // the food keeps the look of the first roll
  d.shoot(pull);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::Won);
  // Level 2's pinned shot takes all three coins: 5000, doubled.
  EXPECT_EQ(shell::game().karmaPoints, 10000);
}

// ---------------------------------------------------------------------------------------------------------

TEST(LevelLives, ShotIntoTheFloorCostsOneLifeStoredAtOnce) {
  LevelDriver d(1, withLives(3));
  tapObject(d, "coin1");  // touching a coin does nothing; only the food takes part
  d.shoot(kStraightDown);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
  EXPECT_EQ(d.level().attempt().canShoot, 0);

  // The loss itself just counts the life and blocks shooting. The death step follows 100 ms later
  // and gets the next attempt ready: the food back at its place, the clock at 0, shooting allowed.
  d.h().runUntil(f.endMs + 100 + 1);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
  EXPECT_EQ(d.level().attempt().resetting, 0);
  EXPECT_NEAR(d.foodPlace().x, 285, kTolerance);
  EXPECT_NEAR(d.foodPlace().y, 675, kTolerance);
  EXPECT_EQ(shell::game().thisTime, 0);
  // Without gravity the waiting food hangs still; with it, the food would fall before the player
  // has aimed. The next release sets it again, in level 1 to 900 * 0.0546875 = 49.21875.
  EXPECT_EQ(d.h().rt().physics().gravity().y, 0);
  auto* text = dynamic_cast<engine::Text*>(d.object("livesText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "2");
  // The wall stays up for the next attempt.
  EXPECT_NEAR(d.level().wall("bounceWall")->y, 450, kTolerance);
  // Only one life for the whole fall, however many paths saw it.
  d.h().runFor(1000);
  EXPECT_EQ(shell::game().lives, 2);
}

TEST(LevelLives, LastLifeStoresZeroAndOpensTheLoseScreen) {
  LevelDriver d(2, withLives(1));
  d.shoot(kStraightDown);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  // Zero is in the file at the moment of the loss, 100 ms before the lose screen is asked for, so
  // leaving the game in between does not bring the life back.
  EXPECT_EQ(d.h().file("lives.data"), "0");
  d.h().runUntil(f.endMs + 100 + 1);
  const auto loseAt = requestedAt(d, "lose");
  ASSERT_TRUE(loseAt);
  EXPECT_NEAR(*loseAt - f.endMs, 100, kTolerance);
  EXPECT_EQ(shell::game().thisLevel, 2);
}

TEST(LevelLives, LevelEnteredWithNoLifeLosesAtItsFirstDeath) {
  LevelDriver d(1, withLives(1));
  shell::game().lives = 0;  // as after the lose screen's skip
  d.shoot(kStraightUp);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  // The life is taken off before the level looks whether any are left, so the count goes from 0 to
  // -1. A check for exactly zero would miss this and start another attempt.
  EXPECT_EQ(shell::game().lives, -1);
  d.h().runFor(200);
  EXPECT_TRUE(requestedAt(d, "lose"));
}

// `limit` is the number of wall contacts one shot may make for free; the next one costs the life.
// With 20 for level 1 that is the 21st, with 10 for level 2 the 11th.
struct BounceCase {
  int level;
  const char* wall;
  int limit;
};

class LevelBounceLimit : public testing::TestWithParam<BounceCase> {};

TEST_P(LevelBounceLimit, ContactAboveTheLimitCostsOneLife) {
  const BounceCase c = GetParam();
  LevelDriver d(c.level);
  const int lives = shell::game().lives;
  // Up and away from every wall, so that only the contacts given here count.
  d.shoot(kStraightUp);
  d.frame();
  const auto wall = d.level().wall(c.wall);
  // These contacts use up the limit exactly, so the life must still be there afterwards.
  for (int i = 1; i <= c.limit; ++i) d.level().onCollision(contactWith(engine::ContactPhase::Began, d, wall));
  EXPECT_EQ(shell::game().lives, lives);
  d.level().onCollision(contactWith(engine::ContactPhase::Began, d, wall));
  EXPECT_EQ(shell::game().lives, lives - 1);
  EXPECT_EQ(d.h().file("lives.data"), std::to_string(lives - 1));
  // More wall contacts and one with the floor arrive before the death step has run. The attempt is
  // already lost, so none of them may take a second life.
  for (int i = 0; i < 5; ++i) d.level().onCollision(contactWith(engine::ContactPhase::Began, d, wall));
  d.level().onCollision(contact(engine::ContactPhase::Ended, d, "wall"));
  EXPECT_EQ(shell::game().lives, lives - 1);
  d.h().runFor(100 + kFrameMs);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBounceLimit,
                         testing::Values(BounceCase{1, "bounceWall", 20}, BounceCase{2, "wall2", 10}),
                         [](const testing::TestParamInfo<BounceCase>& info) {
                           // The name holds just the level, so a second case for the same level
                           // would need something more in it: names within a suite must be unique.
                           return "Level" + std::to_string(info.param.level);
                         });

// The sound files playing now, each as often as it plays.
std::multiset<std::string> soundFilesPlaying(LevelDriver& d) {
  const std::vector<std::string> files = soundsPlaying(d.h());
  return {files.begin(), files.end()};
}

TEST(LevelSounds, EachContactPlaysItsOwnEffect) {
  const struct {
    const char* object;  // a coin by its name, else a wall by the level's own name for it
    bool isWall;
    const char* file;
  } cases[] = {{"coin1", false, "coin.mp3"}, {"coin3", false, "coin.mp3"}, {"bounceWall", true, "bounce.mp3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    LevelDriver d(1);
    d.shoot(kStraightUp);
    d.frame();
    const std::multiset<std::string> before = soundFilesPlaying(d);
    d.level().onCollision(c.isWall ? contactWith(engine::ContactPhase::Began, d, d.level().wall(c.object))
                                   : contact(engine::ContactPhase::Began, d, c.object));
    std::multiset<std::string> started = soundFilesPlaying(d);
    for (const std::string& file : before)
      if (const auto it = started.find(file); it != started.end()) started.erase(it);
    EXPECT_EQ(started, std::multiset<std::string>{c.file});
  }
}

TEST(LevelLives, BounceLimitInFlightOfLevel2) {
  LevelDriver d(2);
  // Looks for a real flight that ends by the bounce limit, trying steeper to flatter downward
  // shots at several lengths, because which pull bounces often enough is not known beforehand.
  bool found = false;
  for (double degrees = -75; degrees <= -45 && !found; degrees += 5) {
    for (double length = 80; length <= 120 && !found; length += 10) {
      int counted = 0, countedAtLoss = 0;
      const int lives = shell::game().lives;
      auto& physics = d.h().rt().physics();
      // Registered after the level's listener, so it sees each contact once the level has judged it.
      const auto id = physics.addCollisionListener([&](const engine::Contact& ct) {
        const bool wall = (ct.object1.get() && ct.object1->name == "bounce-wall") ||
                          (ct.object2.get() && ct.object2->name == "bounce-wall");
        if (ct.phase != engine::ContactPhase::Began || !wall) return;
        ++counted;
        // The first wall contact that finds the life gone is the one that cost it; its number is
        // kept and later contacts leave it alone. Zero means that no such contact was seen.
        if (shell::game().lives != lives && countedAtLoss == 0) countedAtLoss = counted;
      });
      d.shoot(pullFor(degrees, length));
      const Flight f = d.fly();
      // The listener refers to counters that live for one turn of the loop, so it has to go before
      // the turn ends, or the next flight would write to variables that no longer exist.
      physics.removeCollisionListener(id);
      if (countedAtLoss != 0) {
        found = true;
        // The limit of 10 plus the one contact too many. The food still lies between 0 and 900, so
        // it was neither the floor sensor at 910 nor a fall below the frame that took the life.
        EXPECT_EQ(countedAtLoss, 11);
        EXPECT_GT(d.foodPlace().y, 0);
        EXPECT_LT(d.foodPlace().y, 900);
      }
      d.nextAttempt(f);
    }
  }
  EXPECT_TRUE(found);
}

// The angles and lengths to search for a shot that leaves on one side, and which side that is.
struct OffFrameCase {
  int level;
  double fromDegrees, toDegrees, fromLength, toLength;
  bool left;
};

class LevelOffFrame : public testing::TestWithParam<OffFrameCase> {};

TEST_P(LevelOffFrame, LifeLostAtTheFirstTickBeyondTheMargin) {
  const OffFrameCase c = GetParam();
  LevelDriver d(c.level);
  // The margin is a tenth of the width: the life goes below x = -142.5 on the left or above x =
  // 1567.5 on the right.
  const double line = c.left ? -0.1 * 1425 : 1.1 * 1425;
  auto beyond = [&](double x) { return c.left ? x < line : x > line; };
  bool found = false;
  for (double degrees = c.fromDegrees; degrees <= c.toDegrees && !found; degrees += 5) {
    for (double length = c.fromLength; length <= c.toLength && !found; length += 10) {
      d.shoot(pullFor(degrees, length));
      const double launchedAt = d.h().now();
      const Flight f = d.fly();
      // Wins, and losses that did not happen beyond the side line, say nothing about the margin. A
      // food below 900 may have been lost to the fall instead, so such a flight is passed over
      // too.
      if (f.outcome != Outcome::LifeLost || !beyond(d.foodPlace().x) || d.foodPlace().y > 900) {
        d.nextAttempt(f);
        continue;
      }
      found = true;
      // The trail tick found it: a whole number of 100 ms ticks after the release.
      EXPECT_NEAR(std::remainder(f.endMs - launchedAt, 100), 0, 1e-6) << f.endMs - launchedAt;
      // Every earlier tick dropped a dot, also outside the frame while still inside the margin.
      auto* group = d.object(d.level().attempt().TrailSwitch == 1 ? "trailGroup" : "trailGroup2");
      ASSERT_NE(group, nullptr);
      const auto& dots = static_cast<engine::Group*>(group)->children();
      ASSERT_FALSE(dots.empty());
      // The tick that finds the food past the line ends the attempt without a dot, so even the
      // last dot lies inside the margin.
      EXPECT_FALSE(beyond(dots.back()->x));
      const bool outsideFrame = std::any_of(dots.begin(), dots.end(), [&](const auto& dot) {
        return c.left ? dot->x < 0 : dot->x > 1425;
      });
      EXPECT_TRUE(outsideFrame);
    }
  }
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Edges, LevelOffFrame,
                         testing::Values(OffFrameCase{1, 120, 160, 50, 110, true},
                                         OffFrameCase{1, 30, 60, 100, 150, false},
                                         OffFrameCase{2, 120, 180, 50, 110, true}),
                         [](const testing::TestParamInfo<OffFrameCase>& info) {
                           return "Level" + std::to_string(info.param.level) + (info.param.left ? "Left" : "Right");
                         });

TEST(LevelLives, FoodAboveTheTopIsNotLost) {
  for (int number : {1, 2}) {
    LevelDriver d(number);
    const int lives = shell::game().lives;
    d.shoot(kStraightUp);
    bool wentAbove = false;
    // 300 frames are ten seconds, so a food that stays up fails the checks below and does not hang
    // the test.
    for (int i = 0; i < 300 && shell::game().lives == lives; ++i) {
      d.frame();
      if (d.foodPlace().y < 0) wentAbove = true;
    }
    EXPECT_TRUE(wentAbove);
    EXPECT_GT(d.foodPlace().y, 900);  // lost only once it fell below the frame
    // The first release of a level starts its trail in trailGroup2; trailGroup is the one made at
    // create.
    auto* group = static_cast<engine::Group*>(d.object("trailGroup2"));
    const auto& dots = group->children();
    // A dot above the top shows that a trail tick saw the food up there and let the flight go on.
    EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const auto& dot) { return dot->y < 0; }));
  }
}

// ---------------------------------------------------------------------------------------------------------

TEST(LevelAim, PlaysAreCountedAtEveryAcceptedTouchDown) {
  LevelDriver d(1);
  const engine::Point at = d.foodPlace();
  auto& h = d.h();
  // A touch that begins beside the food and slides onto it is not a play.
  h.touch(engine::TouchPhase::Began, at.x + 200, at.y);
  h.touch(engine::TouchPhase::Moved, at.x, at.y);
  h.touch(engine::TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(shell::game().jugadas, 0);
  // Down and up on the spot: counted and stored, and the food drops.
  h.touch(engine::TouchPhase::Began, at.x, at.y);
  EXPECT_EQ(shell::game().jugadas, 1);
  EXPECT_EQ(h.file("jugadas.data"), "1");
  h.touch(engine::TouchPhase::Ended, at.x, at.y);
  // Two frames are enough for gravity to move the food. It falls straight down, as a pull of no
  // length gives it no push to the side.
  d.runFrames(2);
  // A second touch-down while it flies is ignored.
  const engine::Point flying = d.foodPlace();
  EXPECT_GT(flying.y, at.y);
  EXPECT_NEAR(flying.x, at.x, 1e-3);
  // The touch is aimed at the food's present place, so a miss cannot be the reason it is ignored.
  h.touch(engine::TouchPhase::Began, flying.x, flying.y, 1);
  h.touch(engine::TouchPhase::Ended, flying.x, flying.y, 1);
  EXPECT_EQ(shell::game().jugadas, 1);
  ASSERT_EQ(d.fly().outcome, Outcome::LifeLost);
  d.waitUntilReady();
  d.shoot(kStraightUp);
  EXPECT_EQ(shell::game().jugadas, 2);
  EXPECT_EQ(h.file("jugadas.data"), "2");
}

TEST(LevelAim, RingLineAndCircleWhileAiming) {
  LevelDriver d(1);
  const engine::Point at = d.foodPlace();
  auto& h = d.h();
  h.touch(engine::TouchPhase::Began, at.x, at.y);
  // 60 across and 80 down make a pull of exactly 100, which is the radius the circle must have
  // below.
  h.touch(engine::TouchPhase::Moved, at.x - 60, at.y + 80);
  auto* ring = d.object("targetRing");
  const double turnedFrom = ring->rotation;
  // Seven frames, about 233 ms, let the ring finish its change to 0.4 alpha and half size. It
  // turns 4 degrees a frame, 28 in all, counted from the angle it had after the touch.
  d.runFrames(7);
  EXPECT_NEAR(ring->alpha, 0.4, kTolerance);
  EXPECT_NEAR(ring->xScale, 0.5, kTolerance);
  EXPECT_NEAR(ring->rotation - turnedFrom, 7 * 4, kTolerance);
  EXPECT_NEAR(ring->x, at.x, kTolerance);
  auto* line = dynamic_cast<engine::Line*>(d.object("myLine"));
  auto* circle = dynamic_cast<engine::Circle*>(d.object("myCirc"));
  ASSERT_NE(line, nullptr);
  ASSERT_NE(circle, nullptr);
  auto& stage = h.rt().display().stage();
  // Line and circle hang on the stage and not in the scene's view, so they are drawn above the
  // level, and the level has to remove them itself.
  EXPECT_EQ(line->parent(), &stage);
  EXPECT_EQ(circle->parent(), &stage);
  EXPECT_NEAR(line->strokeWidth, 0.03 * 900, kTolerance);
  EXPECT_NEAR(line->alpha, 0.2, kTolerance);
  EXPECT_NEAR(circle->radius(), 100, kTolerance);
  EXPECT_NEAR(circle->alpha, 0.25, kTolerance);
  EXPECT_NEAR(d.foodPlace().x, at.x, kTolerance);  // the food waits while the player pulls

  h.touch(engine::TouchPhase::Ended, at.x - 60, at.y + 80);
  EXPECT_EQ(d.object("myLine"), nullptr);
  EXPECT_EQ(d.object("myCirc"), nullptr);
  // Four frames are about 133 ms, just past the ring's 100 ms way back to invisible and full size.
  d.runFrames(4);  // 100 ms
  EXPECT_NEAR(ring->alpha, 0, kTolerance);
  EXPECT_NEAR(ring->xScale, 1, kTolerance);
  const double stoppedAt = ring->rotation;
  d.runFrames(3);
  EXPECT_NEAR(ring->rotation, stoppedAt, kTolerance);
  EXPECT_NEAR(h.rt().physics().gravity().y, 900 * 0.0546875, kTolerance);
}

TEST(LevelAim, LaunchForceByDevice) {
  struct Device {
    const char* model;
    bool device;
    std::optional<std::pair<double, double>> inches;
    double factor;  // times h
  };
  const Device devices[] = {
      {nullptr, false, std::nullopt, 0.035},           // the simulator
      {"Pixel", true, std::pair{6.0, 3.0}, 0.04},      // Android tablet
      {"Pixel", true, std::pair{4.0, 2.0}, 0.02},      // Android phone
      {"iPad Air", true, std::nullopt, 0.04},
      {"iPhone", true, std::nullopt, 0.02},
  };
  // The first row has to be the simulator, as its speed is the divisor for the others. Comparing
  // ratios takes the pull, the food's mass and the length of a step out of the sum: a tablet
  // should fly 0.04 / 0.035 = 1.143 times as fast, a phone 0.571 times.
  std::optional<double> simulatorSpeed;
  for (const Device& dev : devices) {
    HarnessOptions o = levelOptions();
    if (dev.model) o.model = dev.model;
    o.device = dev.device;
    o.inches = dev.inches;
    LevelDriver d(2, o);
    d.shoot({-40, 0});  // to the right, slow enough to stay under the engine's speed cap
    // The launch shows as a velocity once the physics engine has made a step.
    d.frame();
    const double vx = d.h().rt().physics().linearVelocity(d.food()).x;
    if (!simulatorSpeed) simulatorSpeed = vx;
    EXPECT_NEAR(vx / *simulatorSpeed, dev.factor / 0.035, 1e-3) << (dev.model ? dev.model : "simulator");
  }
}

// A pull far beyond any screen (the touches given straight, past a script's bounds) launches no harder than
// the longest pull; its force once overflowed the physics, and the food took two coins and the morp within
// a frame of the release.
TEST(LevelAim, APullBeyondAnyScreenIsTakenAtTheLongestPull) {
  for (const double far : {1e6, 1e38, 1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(far);
    LevelDriver d(1);
    d.shoot({0, far});
    d.runFrames(3);
    const engine::Point at = d.foodPlace();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_EQ(d.coinsShown(), (std::array<bool, 3>{true, true, true}));
    EXPECT_NE(d.food(), nullptr) << "not eaten";
  }
}

TEST(LevelAim, AimLineAndRingOnApplesDevices) {
  struct Case {
    int level;
    const char* model;
    double lineWidth, ringScale;
  };
  const Case cases[] = {
      {1, "iPad Pro", 5, 1.4},     // level 1 asks the profile
      {2, "iPad Pro", 27, 1.4},    // the others ask for the model name itself
      {2, "iPad", 5, 1.4},
      {2, "iPhone", 27, 0.45},     // the older variant's small ring on iPhones
      {1, "iPhone", 27, 1.4},
  };
  for (const Case& c : cases) {
    HarnessOptions o = levelOptions();
    o.model = c.model;
    o.device = true;
    LevelDriver d(c.level, o);
    // Read before the touch, because aiming changes the ring's scale.
    EXPECT_NEAR(d.object("targetRing")->xScale, c.ringScale, kTolerance) << c.level << " " << c.model;
    const engine::Point at = d.foodPlace();
    d.h().touch(engine::TouchPhase::Began, at.x, at.y);
    d.h().touch(engine::TouchPhase::Moved, at.x - 50, at.y);
    auto* line = dynamic_cast<engine::Line*>(d.object("myLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->strokeWidth, c.lineWidth, kTolerance) << c.level << " " << c.model;
  }
}

TEST(LevelAim, FailedTrailStaysUntilTheNextRelease) {
  LevelDriver d(1);
  auto& stage = d.h().rt().display().stage();
  d.shoot(kStraightUp);
  EXPECT_EQ(d.object("trailGroup"), nullptr);  // the create group goes at the first release
  auto* first = static_cast<engine::Group*>(d.object("trailGroup2"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), &d.level().view());
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  // The count is taken after the flight and compared once the level is ready again, so a dot added
  // or a trail cleared in between would show.
  const std::size_t dots = first->numChildren();
  EXPECT_GT(dots, 10u);
  d.waitUntilReady();
  // Compares the object itself, not just the name, so a new group made under the old name would
  // fail.
  EXPECT_EQ(d.object("trailGroup2"), first);
  EXPECT_EQ(first->numChildren(), dots);
  auto* next = static_cast<engine::Group*>(d.object("trailGroup"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->parent(), &stage);  // above the whole scene
  EXPECT_EQ(next->numChildren(), 0u);
  d.shoot(kStraightUp);
  // The second release removes the old group. From here on `first` must not be used, which is why
  // the check goes by name.
  EXPECT_EQ(d.object("trailGroup2"), nullptr);
  // The release drops the first dot at once; the four frames after it hold one tick of 100 ms,
  // which adds the second.
  EXPECT_EQ(next->numChildren(), 1u);
  d.runFrames(4);
  EXPECT_EQ(next->numChildren(), 2u);
  EXPECT_EQ(next->children().back()->name, "trail");
}

TEST(LevelAim, MultiTouchIsSwitchedOnByEveryLevelButLevel2) {
  for (const auto& [number, on] : {std::pair{1, true}, std::pair{2, false}}) {
    LevelDriver d(number);
    EXPECT_EQ(d.h().rt().input().multitouch(), on) << number;
  }
}

// ---------------------------------------------------------------------------------------------------------

TEST(LevelClock, FirstTickByVariant) {
  // The newer variant starts its clock 1000 ms after the set-up, the older one at once.
  for (const auto& [number, firstTick] : {std::pair{1, 2000.0}, std::pair{2, 1000.0}}) {
    LevelDriver d(number);
    // Looks one frame before the first tick and just after it. Level 1 starts at 1000 and ticks at
    // 2000, level 2 starts at once and ticks at 1000; 3000 ms later both stand at 4, so the ticks
    // are a second apart.
    d.h().runUntil(d.enteredAt() + firstTick - kFrameMs + 1);
    EXPECT_EQ(shell::game().thisTime, 0) << number;
    d.h().runUntil(d.enteredAt() + firstTick + 1);
    EXPECT_EQ(shell::game().thisTime, 1) << number;
    d.h().runUntil(d.enteredAt() + firstTick + 3000 + 1);
    EXPECT_EQ(shell::game().thisTime, 4) << number;
  }
}

TEST(LevelClock, PauseWithinTheFirstSecondDoesNotHoldBackTheNewerClock) {
  LevelDriver d(1);
  tapObject(d, "pauseButton");  // 600 ms after the set-up
  // The start that was pending at the pause still comes at 1000 ms, under the overlay, and its
  // first tick at 2000. Had the pause held it back, the time would still be 0.
  d.h().runUntil(d.enteredAt() + 2000 + 1);
  EXPECT_EQ(d.h().rt().scenes().overlayName(), "paused");
  EXPECT_EQ(shell::game().thisTime, 1);
}

TEST(LevelClock, LifeLostBeforeThePendingStartLeavesOneClock) {
  LevelDriver d(1);
  d.shoot(kStraightDown);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  // The case needs the death step to run before the clock's delayed start at 1000 ms. If the fall
  // ever took longer, the checks below would prove nothing, so the test stops here.
  ASSERT_LT(f.endMs + 100, d.enteredAt() + 1000);
  // The new attempt and the pending start from create could each set a clock going. Two of them
  // would count twice as fast, so 1 at 2000 ms and 4 at 5000 ms show that there is one.
  d.h().runUntil(d.enteredAt() + 2000 + 1);
  EXPECT_EQ(shell::game().thisTime, 1);
  d.h().runUntil(d.enteredAt() + 5000 + 1);
  EXPECT_EQ(shell::game().thisTime, 4);
}

TEST(LevelClock, PauseAndResumeKeepTheCount) {
  LevelDriver d(2);
  auto& h = d.h();
  h.runUntil(d.enteredAt() + 2500 + 1);
  ASSERT_EQ(shell::game().thisTime, 2);
  tapObject(d, "pauseButton");
  EXPECT_NEAR(d.object("livesText")->alpha, 0, kTolerance);
  EXPECT_NEAR(d.object("livesTextShadow")->alpha, 0, kTolerance);
  h.runFor(kFrameMs);
  EXPECT_EQ(h.rt().scenes().overlayName(), "paused");
  h.runFor(5000);
  EXPECT_EQ(shell::game().thisTime, 2);
  // The test plays the overlay's part: it leaves the chosen action in pauseAction and then closes,
  // and the level acts on that when the overlay goes.
  h.rt().scenes().setVariable("pauseAction", std::string("resume"));
  h.rt().scenes().hideOverlay(engine::Effect::Fade, 400);
  const double resumedAt = h.now();
  h.runFor(kFrameMs);
  EXPECT_NEAR(d.object("livesText")->alpha, 1, kTolerance);
  // The pause came about halfway between the second and third tick, which left about 500 ms. The
  // third tick must therefore fall between 400 and 600 ms after the resume, not a full second
  // later.
  h.runUntil(resumedAt + 400);
  EXPECT_EQ(shell::game().thisTime, 2);
  h.runUntil(resumedAt + 600);
  EXPECT_EQ(shell::game().thisTime, 3);
}

TEST(LevelClock, FlightGoesOnUnderThePauseOverlay) {
  LevelDriver d(1, withLives(3));
  d.shoot(kStraightUp);
  tapObject(d, "pauseButton", 1);
  const Flight f = d.fly();
  EXPECT_EQ(f.outcome, Outcome::LifeLost);
  EXPECT_EQ(d.h().rt().scenes().overlayName(), "paused");
  d.h().runFor(200);
  EXPECT_EQ(d.level().attempt().canShoot, 1);  // set up again under the overlay
  // The death step writes the new number of lives, but must leave it hidden while the overlay is
  // up.
  EXPECT_NEAR(d.object("livesText")->alpha, 0, kTolerance);
}

// ---------------------------------------------------------------------------------------------------------

TEST(LevelHandOffs, MenuButtonDuringAFlightCostsNoLife) {
  LevelDriver d(2, withLives(3));
  d.shoot(kStraightUp);
  d.runFrames(5);
  const double pressedAt = d.h().now();
  tapObject(d, "menuButton");
  // The level to resume is stored with the tap itself, before the scene changes.
  EXPECT_EQ(d.h().file("resumeLVL.data"), "2");
  EXPECT_EQ(shell::game().resumeLVL, 2);
  d.h().runFor(8000);  // long enough for the food to have fallen through the floor
  EXPECT_EQ(shell::game().lives, 3);
  EXPECT_EQ(d.h().file("lives.data"), "3");
  // The whole list is compared, so a request for "lose" or a second one for the menu would also
  // fail.
  EXPECT_EQ(requestsSince(d, pressedAt), std::vector<std::string>{"menu"});
  EXPECT_EQ(d.h().scene(), "menu");
  EXPECT_EQ(d.object("livesText"), nullptr);
  EXPECT_EQ(d.object("trailGroup2"), nullptr);
}

TEST(LevelHandOffs, MenuButtonDuringTheEatingSequenceNeverReachesWin) {
  const Pull pull = testing_support::shotPull(1);
  LevelDriver d(1);
  d.shoot(pull);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::Won);
  const long long credits = shell::game().karmaPoints;
  // Halfway through the 3000 ms between the contact and "win", so that request is still pending
  // when the menu is chosen and has to be cancelled.
  d.h().runUntil(f.endMs + 1500);
  tapObject(d, "menuButton");
  d.h().runUntil(f.endMs + 5000);
  EXPECT_TRUE(requestedAt(d, "menu"));
  EXPECT_FALSE(requestedAt(d, "win"));
  // The credits were added at the contact, and leaving early does not take them back.
  EXPECT_EQ(shell::game().karmaPoints, credits);
}

TEST(LevelHandOffs, MenuChosenOnThePauseOverlay) {
  LevelDriver d(2);
  auto& scenes = d.h().rt().scenes();
  tapObject(d, "pauseButton");
  d.h().runFor(600);
  scenes.setVariable("pauseAction", std::string("menu"));
  scenes.hideOverlay(engine::Effect::Fade, 400);
  d.h().runFor(1000);
  EXPECT_EQ(d.h().file("resumeLVL.data"), "2");
  EXPECT_EQ(d.h().scene(), "menu");
}

// A "menu" left in pauseAction by an earlier pause must not send a level that is already leaving to the
// menu, nor store its resume level.
TEST(LevelHandOffs, StaleMenuActionWhenTheLevelHandsOffUnderTheOverlay) {
  LevelDriver d(2, withLives(1));
  auto& scenes = d.h().rt().scenes();
  scenes.setVariable("pauseAction", std::string("menu"));
  // The last life is lost under the overlay, and the change to "lose" closes it. At that point the
  // level finds the old "menu" in pauseAction and must not act on it.
  d.shoot(kStraightDown);
  tapObject(d, "pauseButton");
  d.h().runFor(3000);
  EXPECT_TRUE(requestedAt(d, "lose"));
  EXPECT_FALSE(requestedAt(d, "menu"));
  // 1 is the value from before the test, so level 2 has not written its own number.
  EXPECT_EQ(d.h().file("resumeLVL.data"), "1");
  EXPECT_EQ(d.h().scene(), "lose");
}

TEST(LevelHandOffs, StaleMenuActionWhenAKeyChangesTheScene) {
  LevelDriver d(2);
  auto& scenes = d.h().rt().scenes();
  scenes.setVariable("pauseAction", std::string("menu"));
  tapObject(d, "pauseButton");
  d.h().runFor(600);
  const double pressedAt = d.h().now();
  d.h().key("escape");
  d.h().runFor(2000);
  // The key asks for the menu once; acting on the old "menu" as the overlay closes would add a
  // second request to the list.
  EXPECT_EQ(requestsSince(d, pressedAt), std::vector<std::string>{"menu"});
  EXPECT_EQ(d.h().file("resumeLVL.data"), "1");
  EXPECT_EQ(d.h().scene(), "menu");
}

// A resume that comes after the level has cleaned up, while it is still loaded.
TEST(LevelHandOffs, ResumeAfterTheCleanUpDoesNothing) {
  LevelDriver d(2);
  auto& scenes = d.h().rt().scenes();
  // A menu that leaves the level loaded, so that it can be reached after its clean-up.
  scenes.registerScene("menu", [] { return std::make_unique<engine::Scene>(); });
  play::LevelScene& level = d.level();
  tapObject(d, "menuButton");
  d.h().runFor(1000);
  ASSERT_EQ(d.h().scene(), "menu");
  // Shows that the scene is still the same loaded object, so the reference taken above may be used
  // after the clean-up.
  ASSERT_EQ(scenes.loaded("level2"), &level);
  // The tap has stored 2 here. 7 is neither that nor the starting 1, so any later write by the
  // level would show.
  valueStore::storeValue("resumeLVL.data", 7);
  const double lateAt = d.h().now();
  level.resumeGame("menu");
  level.resumeGame("resume");
  d.h().runFor(1000);
  EXPECT_TRUE(requestsSince(d, lateAt).empty());
  EXPECT_EQ(d.h().file("resumeLVL.data"), "7");
}

// A bounce-limit death whose onDeath is still pending when the food reaches the morp.
TEST(LevelHandOffs, WinWithinTheDeathStepPrevails) {
  LevelDriver d(2, withLives(1));
  d.shoot(kStraightUp);
  d.frame();
  const auto wall = d.level().wall("wall2");
  // From 0 to 10 are eleven contacts, one more than level 2 allows, so the last life goes while
  // onDeath is still to come.
  for (int i = 0; i <= 10; ++i) d.level().onCollision(contactWith(engine::ContactPhase::Began, d, wall));
  ASSERT_EQ(shell::game().lives, 0);
  d.level().onCollision(contact(engine::ContactPhase::Began, d, "finish"));
  const double contactAt = d.h().now();
  EXPECT_EQ(d.food(), nullptr);
  // The win gives back the life that the pending death had taken, in the file as well.
  EXPECT_EQ(shell::game().lives, 1);
  EXPECT_EQ(d.h().file("lives.data"), "1");
  // Well past the 100 ms after which onDeath would have run. It must neither open a new attempt
  // nor ask for the lose screen.
  d.h().runFor(500);
  EXPECT_EQ(d.level().attempt().canShoot, 0);
  EXPECT_FALSE(requestedAt(d, "lose"));
  d.h().runUntil(contactAt + 3000 + kFrameMs);
  EXPECT_TRUE(requestedAt(d, "win"));
  EXPECT_FALSE(requestedAt(d, "lose"));
}

// ---------------------------------------------------------------------------------------------------------

TEST(LevelCleanUp, RemovesWhatItMadeOutsideItsView) {
  LevelDriver d(1, withLives(3));
  d.shoot(kStraightUp);
  ASSERT_EQ(d.fly().outcome, Outcome::LifeLost);
  d.waitUntilReady();
  ASSERT_NE(d.object("trailGroup"), nullptr);  // made by onDeath, outside the view
  const engine::Point at = d.foodPlace();
  d.h().touch(engine::TouchPhase::Began, at.x, at.y);
  d.h().touch(engine::TouchPhase::Moved, at.x - 40, at.y + 40);
  ASSERT_NE(d.object("myLine"), nullptr);
  // A second finger presses the button while the first still aims, so the level leaves with its
  // line and circle on the stage.
  tapObject(d, "menuButton", 1);
  d.h().runFor(500);
  // Taking the scene away deletes its view with everything in it. What hangs on the stage is not
  // reached by that, so it is gone just if the level removed it.
  d.h().rt().scenes().removeScene("level1");
  d.frame();
  // The player and the background lie in the view and go with it; the others are what the level
  // may have made outside it.
  for (const char* name : {"livesText", "livesTextShadow", "trailGroup", "trailGroup2", "myLine", "myCirc",
                           "bonusLabel", "player", "background"})
    EXPECT_EQ(d.object(name), nullptr) << name;
  // No body may outlive its object, or the next level would start with unseen obstacles.
  EXPECT_EQ(d.h().rt().physics().bodyCount(), 0u);
}

}  // namespace
