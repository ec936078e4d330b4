#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/launch_search.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/rolls.hpp"
#include "tests/support/timed_shots.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::Flight;
using testing_support::kFrameMs;
using testing_support::kStraightDown;
using testing_support::kStraightUp;
using testing_support::kTolerance;
using testing_support::kWorkedTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::Outcome;
using testing_support::pullFor;
using testing_support::seedRolling;
using testing_support::sixteenByNine;
using testing_support::withLives;
using testing_support::withSeed;
using testing_support::WorkedLayout;

namespace {

constexpr double kW = 1425;
constexpr double kPatrolPerFrame = 0.24414 * kW / 30;
// What the physics world moves it keeps in single precision.
constexpr double kBodyTolerance = 1e-3;
// Under the pillar onto the second morp, and on to the floor: the second morp fed, a life lost.
constexpr double kFeedsTheSecondOnlyWaitMs = 400;
const testing_support::Pull kFeedsTheSecondOnly = pullFor(-14, 100);

engine::DisplayObject* block(LevelDriver& d) { return d.level().wall("patrolBlock").get(); }

std::optional<double> requestedAt(LevelDriver& d, const std::string& scene) {
  for (const auto& [ms, name] : d.h().rt().scenes().requests())
    if (name == scene) return ms;
  return std::nullopt;
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .options = withSeed(seedRolling({true})),
     .places = {{"player", 279.3, 405},
                {"targetRing", 279.3, 405},
                {"finish", 883.5, 420},
                {"finish2", 1195.7, 620},
                {"coin1", 479.3, 540},
                {"coin2", 712.5, 500},
                {"coin3", 838.5, 470},
                {"bonusLabel", 279.3, 495},
                {"levelInfoBanner", 712.5, 450}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"hangingPillar", 605.625, 819.375, -3150, 450}},
     // The morps are made after the walls, so they are drawn over them.
     .drawn = {{"wall", "bounce-wall", "bounce-wall", "finish", "finish2", "player", "targetRing", "coin1", "coin2",
                "coin3", "ground"}},
     .alsoExpect =
         [](LevelDriver& d) {
           // Moved by the physics world, which keeps places in single precision.
           const auto b = block(d)->contentBounds();
           EXPECT_NEAR(b.yMin, 828, kBodyTolerance);
           EXPECT_NEAR(b.yMax, 1278, kBodyTolerance);
           EXPECT_NEAR(b.xMax - b.xMin, 285, kBodyTolerance);
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 905, kTolerance);
           auto& stage = d.h().rt().display().stage();
           EXPECT_EQ(d.object("levelInfoBanner")->parent(), &stage) << "above the level, outside its view";
           EXPECT_EQ(d.object("bonusLabel")->parent(), &stage);
         }},
    // A 16:9 phone's window: the second morp and the block stand the whole 2 further left, the pillar, the
    // first morp and the coins half of it; the food and the block stand 100 higher, coin1 keeps its height.
    {.screen = "SixteenByNine",
     .options = withSeed(seedRolling({true}), sixteenByNine()),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 279.3, 305},
                {"finish", 882.5, 420},
                {"finish2", 1193.7, 620},
                {"coin1", 478.3, 540},
                {"coin2", 711.5, 500},
                {"coin3", 837.5, 470},
                {"bonusLabel", 279.3, 395}},
     .placeTolerance = kWorkedTolerance,
     .spans = {{"hangingPillar", 604.625, 818.375, -3150, 450}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_NEAR(block(d)->contentBounds().yMin, 728, kBodyTolerance);
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 805, kTolerance);
         }},
};

class Level20Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level20Layout, WorkedPositions) { testing_support::expectWorkedLayout(20, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level20Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// ---------------------------------------------------------------------------------------------------------

// From x = w - _xDif to the left, turned at x <= 0 and at x >= w, a death leaving it as it goes.
TEST(Level20Patrol, ToAndFroBetweenTheFramesEdges) {
  for (const auto& [screen, options, startX] :
       {std::tuple{"design", levelOptions(), kW}, std::tuple{"16:9", sixteenByNine(), kW - 2}}) {
    LevelDriver d(20, options);
    d.h().runUntil(d.enteredAt() + kFrameMs);  // the entry's frame: the set-up, after the world's step
    // The driver has let it move for 18 frames.
    EXPECT_NEAR(block(d)->x, startX - 18 * kPatrolPerFrame, kBodyTolerance) << screen;
    std::vector<double> xs;
    for (int i = 0; i < 300; ++i) {
      d.frame();
      xs.push_back(block(d)->x);
    }
    const auto lowest = std::min_element(xs.begin(), xs.end());
    EXPECT_LE(*lowest, 0) << screen;
    EXPECT_GT(*lowest, -kPatrolPerFrame) << screen << ": turned in the frame after it reached the left edge";
    EXPECT_NEAR(*(lowest + 1) - *lowest, kPatrolPerFrame, kBodyTolerance) << screen;
    const auto highest = std::max_element(lowest, xs.end());
    EXPECT_GE(*highest, kW) << screen;
    EXPECT_LT(*highest, kW + kPatrolPerFrame) << screen;
    EXPECT_NEAR(*highest - *(highest + 1), kPatrolPerFrame, kBodyTolerance) << screen;
  }
}

TEST(Level20Patrol, ALostLifeLeavesTheBlockAsItGoes) {
  LevelDriver d(20);
  d.shoot(kStraightDown);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  std::vector<double> xs;
  for (int i = 0; i < 10; ++i) {  // through onDeath
    xs.push_back(block(d)->x);
    d.frame();
  }
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i - 1] - xs[i], kPatrolPerFrame, kBodyTolerance) << i;
}

// ---------------------------------------------------------------------------------------------------------

// A food in flight, and contacts of it with the morps and a coin handed to the level as the physics world
// hands them.
struct InFlight {
  InFlight() : d(20, withSeed(seedRolling({false}))) {
    auto& stage = d.h().rt().display().stage();
    food = stage.findByName("player");
    finish = stage.findByName("finish");
    finish2 = stage.findByName("finish2");
    coin1 = stage.findByName("coin1");
    d.shoot(kStraightUp);  // high above the frame, and back down onto the floor seconds later
    d.runFrames(2);
  }
  void touch(const engine::Handle<engine::DisplayObject>& other) {
    d.level().onCollision({engine::ContactPhase::Began, food, other});
    d.frame();
  }
  engine::Sprite* morp(const engine::Handle<engine::DisplayObject>& m) { return dynamic_cast<engine::Sprite*>(m.get()); }
  int trailDots() {
    int n = 0;
    for (const char* group : {"trailGroup", "trailGroup2"})
      if (auto* g = dynamic_cast<engine::Group*>(d.object(group))) n += static_cast<int>(g->children().size());
    return n;
  }

  LevelDriver d;
  engine::Handle<engine::DisplayObject> food, finish, finish2, coin1;
};

struct Order {
  const char* name;
  bool secondFirst;
};

class Level20TwoMorps : public testing::TestWithParam<Order> {};

TEST_P(Level20TwoMorps, TheFirstFedStepsOutAndTheOtherWins) {
  InFlight s;
  const auto& first = GetParam().secondFirst ? s.finish2 : s.finish;
  const auto& second = GetParam().secondFirst ? s.finish : s.finish2;
  const std::string secondName = second->name;
  const int dots = s.trailDots();
  const int bounces = s.d.level().attempt().bounceCount;

  s.touch(first);
  EXPECT_EQ(first->name, "kk");
  EXPECT_EQ(s.morp(first)->sequence(), "A3");
  EXPECT_EQ(second->name, secondName);
  EXPECT_NE(s.d.food(), nullptr) << "the food flies on";
  EXPECT_EQ(shell::game().karmaPoints, 0);
  // The same morp again counts for nothing: neither as a morp nor as a wall.
  s.touch(first);
  EXPECT_EQ(s.d.level().attempt().bounceCount, bounces);
  EXPECT_NE(s.d.food(), nullptr);
  // A coin after the first morp still counts; the clock and the trail go on.
  s.touch(s.coin1);
  const int seconds = shell::game().thisTime.value_or(0);
  s.d.h().runFor(1000);
  EXPECT_EQ(shell::game().thisTime, seconds + 1);
  EXPECT_GT(s.trailDots(), dots);
  EXPECT_FALSE(requestedAt(s.d, "win"));

  s.touch(second);
  const double wonAt = s.d.h().now() - kFrameMs;
  EXPECT_EQ(s.d.food(), nullptr);
  EXPECT_EQ(s.morp(second)->sequence(), "A2");
  EXPECT_EQ(shell::game().starsWin, 1);
  EXPECT_EQ(shell::game().karmaPoints, 1000);
  const int wonSeconds = shell::game().thisTime.value_or(0);

  // borra1: the morp fed first starts its after-meal sequence again from its first frame.
  s.d.h().runUntil(wonAt + 1000 + 1);
  EXPECT_EQ(s.morp(first)->sequence(), "A3");
  EXPECT_EQ(s.morp(first)->frame(), 51);
  EXPECT_EQ(s.morp(second)->sequence(), "A2");
  EXPECT_EQ(s.morp(second)->frame(), 50) << "left as its eating ends";
  s.d.h().runUntil(wonAt + 3000 - kFrameMs + 1);
  EXPECT_FALSE(requestedAt(s.d, "win"));
  s.d.h().runUntil(wonAt + 3000 + 1);
  EXPECT_NEAR(requestedAt(s.d, "win").value_or(0), wonAt + 3000, kTolerance);
  EXPECT_EQ(shell::game().thisTime, wonSeconds) << "stopped at the second morp";
}

INSTANTIATE_TEST_SUITE_P(Orders, Level20TwoMorps,
                         testing::Values(Order{"FirstMorpFirst", false}, Order{"SecondMorpFirst", true}),
                         [](const testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

// A shot that feeds one morp and then falls costs a life and gives the morp back: waiting under its own name,
// and the next shot must reach both again.
TEST(Level20Lives, ALostLifeGivesTheFedMorpBack) {
  LevelDriver d(20);
  const Flight f = d.enterWaitAndShoot(kFeedsTheSecondOnlyWaitMs, kFeedsTheSecondOnly);
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  auto& stage = d.h().rt().display().stage();
  auto fed = engine::Handle<engine::DisplayObject>(stage.findByName("kk"));
  ASSERT_TRUE(fed) << "the shot fed a morp on its way";
  d.waitUntilReady();
  EXPECT_EQ(fed->name, "finish2");
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(fed.get())->sequence(), "A1");
  EXPECT_EQ(stage.findByName("kk"), nullptr);

  // One morp in the next shot feeds it and wins nothing.
  d.shoot(kStraightUp);
  d.level().onCollision({engine::ContactPhase::Began, stage.findByName("player"), fed});
  d.runFrames(100);
  EXPECT_EQ(fed->name, "kk");
  EXPECT_FALSE(requestedAt(d, "win"));
}

TEST(Level20Lives, TheLastLifeLostWithAMorpFedGoesToTheLoseScreenAsItIs) {
  LevelDriver d(20, withLives(1));
  const Flight f = d.enterWaitAndShoot(kFeedsTheSecondOnlyWaitMs, kFeedsTheSecondOnly);
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  d.h().runFor(100 + kFrameMs);
  EXPECT_TRUE(requestedAt(d, "lose"));
  EXPECT_EQ(d.h().rt().display().stage().findByName("finish2"), nullptr) << "left fed";
}

// ---------------------------------------------------------------------------------------------------------

// In over 1000 ms, held 2000 ms, out over 1000 ms, then gone; once a visit, not after a lost life.
TEST(Level20Banner, OnceEachVisit) {
  LevelDriver d(20);
  auto& h = d.h();
  const double entry = d.enteredAt();
  auto alpha = [&] { return d.object("levelInfoBanner")->alpha; };
  // The driver has let the level settle for 600 ms.
  const std::pair<double, double> fades[] = {{700, 0.7}, {1000, 1}, {3000, 1}, {3500, 0.5}};
  for (const auto& [ms, expected] : fades) {
    h.runUntil(entry + ms + 1);
    ASSERT_NE(d.object("levelInfoBanner"), nullptr) << ms;
    EXPECT_NEAR(alpha(), expected, 1e-6) << ms;
  }
  h.runUntil(entry + 4000 + 1);
  EXPECT_EQ(d.object("levelInfoBanner"), nullptr);

  d.shoot(kStraightDown);
  ASSERT_EQ(d.fly().outcome, Outcome::LifeLost);
  d.waitUntilReady();
  h.runFor(1500);
  EXPECT_EQ(d.object("levelInfoBanner"), nullptr) << "not again after a lost life";

  // The next visit makes the level anew, banner and all.
  auto& scenes = h.rt().scenes();
  scenes.gotoScene("menu", {engine::Effect::None, 0, {}, false});
  h.runFor(200);
  scenes.gotoScene("level20", {engine::Effect::None, 0, {}, false});
  h.runFor(500 + kFrameMs);
  ASSERT_NE(d.object("levelInfoBanner"), nullptr);
  EXPECT_GT(alpha(), 0);
}

// ---------------------------------------------------------------------------------------------------------

TEST(Level20Win, SearchOverLaunchTimesAndPullsFindsAWinningShot) {
  LevelDriver d(20);
  const auto found = testing_support::findWinningLaunch(
      d, {0, 1500, 500}, {.minDegrees = -40, .maxDegrees = -31, .degreeStep = 3, .minLength = 105, .maxLength = 135, .lengthStep = 15});
  ASSERT_TRUE(found);
  EXPECT_NE(d.object("kk"), nullptr) << "the morp fed first";
  auto* ateLast = dynamic_cast<engine::Sprite*>(d.object("finish2") ? d.object("finish2") : d.object("finish"));
  ASSERT_NE(ateLast, nullptr);
  EXPECT_EQ(ateLast->sequence(), "A2");
}

// The pinned shot through the real result screens: the win screen, and 2500 ms after it is shown the final
// overlay over it.
TEST(Level20Win, TheWinScreenHandsOnToTheFinalOverlay) {
  LevelDriver d(20);
  const Flight won = testing_support::replayPinnedShot(d, 20);
  ASSERT_EQ(won.outcome, Outcome::Won);
  auto& h = d.h();
  h.runUntil(won.endMs + 3000 + 400 + 2500 + 500 + 2 * kFrameMs);
  const auto winAt = requestedAt(d, "win");
  const auto overlayAt = requestedAt(d, "win20");
  ASSERT_TRUE(winAt);
  ASSERT_TRUE(overlayAt);
  // The win screen's fade takes 400 ms; its show "did" comes in the frame that ends it.
  EXPECT_NEAR(*overlayAt - *winAt, 400 + 2500, kTolerance) << *overlayAt - *winAt;
  EXPECT_EQ(h.scene(), "win");
  EXPECT_EQ(h.rt().scenes().overlayName(), "win20");
  EXPECT_EQ(shell::game().thisLevel, 20);
}

}  // namespace
