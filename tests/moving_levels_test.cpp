// What the levels with moving parts do alike, one table of levels a behaviour; each level's own layout and
// timings have their own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "engine/platform/script.hpp"
#include "play/level_scene.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/launch_search.hpp"
#include "tests/support/moving_parts.hpp"
#include "tests/support/shots.hpp"

using testing_support::bounceOff;
using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::Outcome;
using testing_support::PartState;
using testing_support::partStates;
using testing_support::Pull;
using testing_support::pullFor;
using testing_support::PullGrid;
using testing_support::TimedPull;
using testing_support::WaitGrid;
using testing_support::tapCentre;
using testing_support::withLives;

namespace {

// Box2D keeps positions in single precision.
constexpr double kPhysics = 1e-3;

struct MovingLevel {
  int level;
  std::vector<std::string> parts;  // everything that moves: walls by the level's names, riders by theirs
  std::vector<std::string> movingWalls, stillWalls;
  Pull miss;           // a shot that costs a life at once, off an edge
  TimedPull win;       // a shot that wins, into the level entered afresh, after meeting moving walls
  int firstTurnFrame;  // the first frame at which a part turns or wraps
};

const MovingLevel kLevels[] = {
    {7, {"patrolBlock"}, {"patrolBlock"}, {"hangingPillar"}, pullFor(180, 150), {250, pullFor(-35, 120)}, 124},
    {8, {"wall3"}, {"wall3"}, {"shelf"}, pullFor(0, 150), {600, pullFor(155, 120)}, 94},
    {9, {"wall3", "finish", "coin3"}, {"wall3"}, {"floorStrip"}, pullFor(180, 150), {1000, pullFor(65, 100)}, 63},
    {10,
     {"conveyorBlock1", "conveyorBlock2", "conveyorBlock3", "finish", "coin3"},
     {"conveyorBlock1", "conveyorBlock2", "conveyorBlock3"},
     {"shelf"},
     pullFor(180, 150),
     {1250, pullFor(20, 30)},
     68},
};

std::string levelName(const testing::TestParamInfo<MovingLevel>& info) {
  return "Level" + std::to_string(info.param.level);
}

class MovingLevelTest : public testing::TestWithParam<MovingLevel> {};

// Where every moving part is after each frame since the show, on a visit where nothing is done.
using Course = std::map<int, std::vector<PartState>>;

Course undisturbedCourse(LevelDriver& d, const MovingLevel& m, int untilFrame) {
  d.restart();
  Course course;
  while (testing_support::framesSinceShown(d) < untilFrame) {
    d.frame();
    course[testing_support::framesSinceShown(d)] = partStates(d, m.parts);
  }
  d.restart();
  return course;
}

// Kinematic parts move by their velocities alone: whatever happens to the food or over the level, they keep to
// the undisturbed course (to a few single-precision steps: a contact's sub-step integrates them in two parts).
testing::AssertionResult onCourse(const std::vector<std::string>& parts, const std::vector<PartState>& now,
                                  const std::vector<PartState>& course) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PartState& a = now[i];
    const PartState& b = course[i];
    for (const auto& [got, want] : {std::pair{a.x, b.x}, {a.y, b.y}, {a.vx, b.vx}, {a.vy, b.vy}})
      if (std::abs(got - want) > kPhysics)
        return testing::AssertionFailure() << parts[i] << " at (" << a.x << ", " << a.y << ") moving (" << a.vx << ", "
                                           << a.vy << "), not (" << b.x << ", " << b.y << ") moving (" << b.vx << ", "
                                           << b.vy << ")";
  }
  return testing::AssertionSuccess();
}

void expectOnCourse(LevelDriver& d, const MovingLevel& m, const Course& course, int frames, const char* what) {
  for (int i = 0; i < frames; ++i) {
    d.frame();
    const int frame = testing_support::framesSinceShown(d);
    ASSERT_TRUE(course.contains(frame)) << frame;
    ASSERT_TRUE(onCourse(m.parts, partStates(d, m.parts), course.at(frame))) << what << ", frame " << frame;
  }
}

TEST_P(MovingLevelTest, ALostLifeLeavesThePartsWhereAndAsTheyWere) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level, withLives(3));
  const Course course = undisturbedCourse(d, m, 100);
  d.shoot(m.miss);
  // A life lost at the first off-frame tick, the attempt set up again 100 ms later, and on: two seconds in all.
  expectOnCourse(d, m, course, 60, "after a miss");
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.level().attempt().canShoot, 1);
}

TEST_P(MovingLevelTest, PartsMoveOnUnderThePauseOverlay) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level);
  const Course course = undisturbedCourse(d, m, 160);
  tapCentre(d, "pauseButton");
  // Across the first turn or wrap of every level.
  expectOnCourse(d, m, course, 100, "paused");
  ASSERT_EQ(d.h().rt().scenes().overlayName(), "paused");
  testing_support::tapOverlayButton(d, "play");
  expectOnCourse(d, m, course, 30, "resumed");
  EXPECT_FALSE(d.h().rt().scenes().overlay());
}

TEST_P(MovingLevelTest, PartsMoveOnWhileTheMorpEats) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level);
  const Course course = undisturbedCourse(d, m, 600);
  const Flight won = d.enterWaitAndShoot(m.win.waitMs, m.win.pull);
  ASSERT_EQ(won.outcome, Outcome::Won);
  ASSERT_TRUE(onCourse(m.parts, partStates(d, m.parts), course.at(testing_support::framesSinceShown(d))));
  // Up to the frame before the hand-off to "win".
  expectOnCourse(d, m, course, static_cast<int>(3000 / kFrameMs) - 1, "eating");
  EXPECT_EQ(d.h().scene(), "level" + std::to_string(m.level));
}

// Once the level is left, its parts run on by their velocities, past every bound, until the level goes.
TEST_P(MovingLevelTest, NothingTurnsOrWrapsOnceTheLevelHasCleanedUp) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level);
  // A menu that leaves the level loaded.
  d.h().rt().scenes().registerScene("menu", [] { return std::make_unique<engine::Scene>(); });
  d.runFrames(m.firstTurnFrame - 10 - testing_support::framesSinceShown(d));
  const play::LevelScene& level = d.level();
  tapCentre(d, "menuButton");
  d.frame();
  ASSERT_EQ(d.h().scene(), "menu");
  std::vector<PartState> before = partStates(level, m.parts);
  for (int i = 0; i < 40; ++i) {
    d.frame();
    const std::vector<PartState> now = partStates(level, m.parts);
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
      EXPECT_EQ(now[p].vx, before[p].vx) << m.parts[p] << ", " << i << " frames on";
      EXPECT_EQ(now[p].vy, before[p].vy) << m.parts[p];
      EXPECT_NEAR(now[p].x, before[p].x + before[p].vx / 30, kPhysics) << m.parts[p] << ", " << i << " frames on";
      EXPECT_NEAR(now[p].y, before[p].y + before[p].vy / 30, kPhysics) << m.parts[p];
    }
    before = now;
  }
}

// Only the food makes contacts: a bar through a coin, a paddle through the floor line, a morp riding between
// blocks take, count and cost nothing.
TEST_P(MovingLevelTest, LeftAloneThePartsMeetNothing) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level, withLives(3));
  const std::array<bool, 3> shown = d.coinsShown();
  // Past a full cycle of every level: there and back, or a lap.
  d.h().runFor(7000);
  EXPECT_EQ(d.coinsShown(), shown);
  EXPECT_EQ(d.level().attempt()._stars, 0);
  EXPECT_EQ(d.level().attempt().bounceCount, 0);
  EXPECT_EQ(shell::game().lives, 3);
  EXPECT_EQ(d.h().scene(), "level" + std::to_string(m.level));
}

// The 21st counted contact of a flight costs a life, the moving walls' like the still ones'.
TEST_P(MovingLevelTest, ContactsWithMovingWallsCountTowardsTheBounceLimit) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level, withLives(3));
  d.shoot(pullFor(90, 30));
  d.frame();
  bounceOff(d, m.movingWalls, 20);
  EXPECT_EQ(d.level().attempt().bounceCount, 20);
  EXPECT_EQ(shell::game().lives, 3);
  bounceOff(d, m.movingWalls, 1);
  EXPECT_EQ(shell::game().lives, 2);
  EXPECT_EQ(d.h().file("lives.data"), "2");
}

// On the real physics: every contact the food makes with a wall, moving or still, is one bounce.
TEST_P(MovingLevelTest, EveryContactWithAMovingWallIsABounce) {
  const MovingLevel& m = GetParam();
  LevelDriver d(m.level);
  d.restart();
  d.h().runFor(m.win.waitMs);
  std::map<std::string, int> contacts;
  auto& physics = d.h().rt().physics();
  const auto listener = physics.addCollisionListener([&](const engine::Contact& c) {
    if (c.phase != engine::ContactPhase::Began) return;
    for (const auto* walls : {&m.movingWalls, &m.stillWalls})
      for (const std::string& wall : *walls) {
        auto* w = d.level().wall(wall).get();
        if (w && (c.object1.get() == w || c.object2.get() == w)) ++contacts[wall];
      }
  });
  d.shoot(m.win.pull);
  ASSERT_EQ(d.fly().outcome, Outcome::Won);
  physics.removeCollisionListener(listener);
  int all = 0, moving = 0;
  for (const auto& [wall, count] : contacts) {
    all += count;
    for (const std::string& w : m.movingWalls) moving += w == wall ? count : 0;
  }
  EXPECT_GT(moving, 0);
  EXPECT_EQ(d.level().attempt().bounceCount, all);
}

INSTANTIATE_TEST_SUITE_P(Levels, MovingLevelTest, testing::ValuesIn(kLevels), levelName);

// ---------------------------------------------------------------------------------------------------------

HarnessOptions defaultWindow() {
  HarnessOptions o = levelOptions();
  o.content.reset();
  o.window = {1280, 720};
  return o;
}

struct SearchCase {
  int level;
  const char* screen;
  HarnessOptions options;
  WaitGrid waits;
  PullGrid pulls;
};

std::string searchName(const testing::TestParamInfo<SearchCase>& info) {
  return "Level" + std::to_string(info.param.level) + info.param.screen;
}

class MovingLevelWin : public testing::TestWithParam<SearchCase> {};

TEST_P(MovingLevelWin, SearchOverLaunchTimesAndPullsFindsAWinningShot) {
  const SearchCase& c = GetParam();
  LevelDriver d(c.level, c.options);
  const auto shot = testing_support::findWinningLaunch(d, c.waits, c.pulls);
  ASSERT_TRUE(shot.has_value());
  const Flight& won = shot->flight;
  EXPECT_EQ(shell::game().thisLevel, c.level);
  d.h().runUntil(won.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MovingLevelWin,
    testing::Values(
        // Down under the pillar onto the block, and up to the morp: only while the block is near the pillar.
        SearchCase{7, "Design", levelOptions(), {0, 600, 50}, {-40, -30, 2.5, 110, 130, 5}},
        SearchCase{7, "DefaultWindow", defaultWindow(), {0, 600, 50}, {-40, -30, 2.5, 110, 130, 5}},
        // Off the paddle and back under the block.
        SearchCase{8, "Design", levelOptions(), {0, 1500, 300}, {150, 165, 5, 110, 150, 10}},
        SearchCase{8, "DefaultWindow", defaultWindow(), {0, 1500, 300}, {150, 165, 5, 110, 150, 10}},
        // A steep lob onto the riding morp.
        SearchCase{9, "Design", levelOptions(), {0, 500, 250}, {60, 80, 5, 90, 130, 10}},
        SearchCase{9, "DefaultWindow", defaultWindow(), {0, 500, 250}, {60, 80, 5, 90, 130, 10}},
        // Off the shelf into the moving gap.
        SearchCase{10, "Design", levelOptions(), {0, 500, 250}, {-20, 20, 10, 50, 110, 20}},
        SearchCase{10, "DefaultWindow", defaultWindow(), {0, 500, 250}, {-20, 20, 10, 50, 110, 20}}),
    searchName);

// ---------------------------------------------------------------------------------------------------------

// The game with every real screen: the level before won by its pinned shot, then the win screen's play
// button, which opens the level.
// A part that moves to and fro: along one axis at one speed between two bounds, starting at the upper one.
struct ToAndFro {
  int level;
  const char* part;
  bool alongX;
  double speed, low, high;
  double heldAt;        // the other coordinate, which never changes
  int firstTurn, pass;  // frames since the show: the turn at the lower bound, and one pass
  int frames;
};

class ToAndFroMover : public testing::TestWithParam<ToAndFro> {};

// The velocity is only ever set to one of its two values; the part passes a bound by less than a frame's
// travel before the step of the next frame turns it.
TEST_P(ToAndFroMover, TurnsAtBothBoundsInItsFrames) {
  const ToAndFro& m = GetParam();
  LevelDriver d(m.level);
  const auto samples = testing_support::track(d, m.part, m.frames - testing_support::framesSinceShown(d));
  const double perFrame = m.speed / 30;
  double lowest = 1e9, highest = -1e9;
  for (const auto& s : samples) {
    const double along = m.alongX ? s.state.x : s.state.y, held = m.alongX ? s.state.y : s.state.x;
    EXPECT_NEAR(std::abs(m.alongX ? s.state.vx : s.state.vy), m.speed, kPhysics) << "frame " << s.frame;
    EXPECT_NEAR(held, m.heldAt, kPhysics) << "frame " << s.frame;
    lowest = std::min(lowest, along);
    highest = std::max(highest, along);
  }
  const std::vector<int> turns = testing_support::turnFrames(samples, m.alongX);
  ASSERT_GE(turns.size(), 2u);
  EXPECT_EQ(turns[0], m.firstTurn);
  // Every pass starts on a bound and ends on the next: single-precision rounding decides which frame sees it.
  EXPECT_NEAR(turns[1] - turns[0], m.pass, 1);
  EXPECT_LT(lowest, m.low);
  EXPECT_GT(lowest, m.low - perFrame);
  EXPECT_GE(highest, m.high - kPhysics);
  EXPECT_LT(highest, m.high + perFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ToAndFroMover,
    testing::Values(
        // A pass of the patrol block takes about 4.1 s: 123 frames of 11.6 units carry it 1.4 past x = 0.
        ToAndFro{7, "patrolBlock", true, 0.24414 * 1425, 0, 1425, 810, 124, 123, 260},
        // A climb of the paddle takes about 3.07 s: 93 frames of 9.77 units carry its centre 8.2 past y = 0.
        ToAndFro{8, "wall3", false, 0.32552 * 900, 0, 900, 0, 94, 93, 200},
        // A crossing of the bar takes about 2.05 s: 62 frames carry it 6.5 past the middle.
        ToAndFro{9, "wall3", true, 0.24414 * 1425, 0.5 * 1425, 1425, 0, 63, 62, 200}),
    [](const testing::TestParamInfo<ToAndFro>& info) { return "Level" + std::to_string(info.param.level); });

TEST(MovingLevelEntry, EachOpensFromTheWinScreenOfTheLevelBefore) {
  for (int level : {7, 8, 9, 10}) {
    const int before = level - 1;
    HarnessOptions o;
    o.files = testing_support::shotFiles(before);
    for (const auto& e : engine::parseScript(testing_support::readFile(testing_support::shotFile(before))).events)
      if (e.kind != engine::ScriptEvent::Kind::Quit) o.script.push_back(e);
    testing_support::Harness h(o);
    auto& scenes = h.rt().scenes();
    while (h.scene() != "win" && h.now() < 60000) h.runFor(kFrameMs);
    ASSERT_EQ(h.scene(), "win") << "level " << before;
    h.runFor(500);
    auto play = scenes.current()->view().findByName("play");
    ASSERT_NE(play, nullptr);
    const auto b = play->contentBounds();
    h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    h.runFor(1000);
    const std::string name = "level" + std::to_string(level);
    ASSERT_EQ(h.scene(), name);
    EXPECT_EQ(shell::game().thisLevel, level);
    // Its parts are under way, and its food takes a shot.
    auto* scene = dynamic_cast<play::LevelScene*>(scenes.current());
    ASSERT_NE(scene, nullptr);
    const std::string mover = level == 7 ? "patrolBlock" : level == 10 ? "conveyorBlock1" : "wall3";
    const engine::Point v = h.rt().physics().linearVelocity(scene->wall(mover).get());
    EXPECT_GT(std::abs(v.x) + std::abs(v.y), 0) << name;
    const int plays = shell::game().jugadas;
    auto food = scene->view().findByName("player");
    ASSERT_NE(food, nullptr);
    h.touch(engine::TouchPhase::Began, food->x, food->y);
    EXPECT_EQ(shell::game().jugadas, plays + 1) << name;
  }
}

}  // namespace
