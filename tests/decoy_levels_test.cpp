// The decoy creatures as every level that has them plays them: a hit buzzes and eats on a timeline of its
// own, pays nothing, costs nothing and ends the trail's dots; nothing of a decoy runs once its level is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/moving_levels.hpp"

using testing_support::leaveForAScene;
using testing_support::LevelDriver;
using testing_support::pullFor;
using testing_support::soundsPlaying;
using testing_support::touchCreature;
using testing_support::withLives;

namespace {

const int kDecoyLevels[] = {16, 18, 19};

engine::Sprite* sprite(LevelDriver& d, const std::string& name) { return dynamic_cast<engine::Sprite*>(d.object(name)); }

// A short hop that meets nothing for a while: the food in flight.
void hop(LevelDriver& d) { d.shoot(pullFor(90, 30)); }

// The sequence a decoy plays after each frame, with hits handed over before the frames given.
std::vector<std::string> decoyTimeline(LevelDriver& d, const std::string& decoy, int frames,
                                       const std::vector<int>& hitFrames) {
  std::vector<std::string> sequences;
  for (int n = 0; n < frames; ++n) {
    if (std::find(hitFrames.begin(), hitFrames.end(), n) != hitFrames.end()) touchCreature(d, decoy);
    d.frame();
    sequences.push_back(sprite(d, decoy)->sequence());
  }
  return sequences;
}

struct Checkpoint {
  int frame;
  const char* sequence;
};

struct TimelineCase {
  const char* name;
  const char* decoy;
  std::vector<int> hitFrames;
  std::vector<Checkpoint> checkpoints;
};

const TimelineCase kTimelines[] = {
    {"Square", "buzzer1", {0}, {{0, "A2"}, {29, "A2"}, {30, "A3"}, {89, "A3"}, {90, "A1"}}},
    {"Tri", "buzzer2", {0}, {{0, "A2"}, {29, "A2"}, {30, "A3"}, {89, "A3"}, {90, "A1"}}},
    // The first hit's "A3" cuts the second meal short; its "A1" comes before the second's.
    {"SquareTwice", "buzzer1", {0, 15}, {{15, "A2"}, {30, "A3"}, {45, "A3"}, {89, "A3"}, {90, "A1"}, {105, "A1"}}},
};

class DecoyTimeline : public testing::TestWithParam<std::tuple<int, TimelineCase>> {};

// "A2" at the hit, "A3" a second later and "A1" at three seconds, counted in frames from the hit.
TEST_P(DecoyTimeline, EachHitEatsOnItsOwnTimeline) {
  const auto& [level, c] = GetParam();
  LevelDriver d(level);
  hop(d);
  const auto timeline = decoyTimeline(d, c.decoy, 120, c.hitFrames);
  for (const Checkpoint& p : c.checkpoints) EXPECT_EQ(timeline[p.frame], p.sequence) << "frame " << p.frame;
}

INSTANTIATE_TEST_SUITE_P(Levels, DecoyTimeline, testing::Combine(testing::ValuesIn(kDecoyLevels), testing::ValuesIn(kTimelines)),
                         [](const testing::TestParamInfo<std::tuple<int, TimelineCase>>& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

class DecoyLevel : public testing::TestWithParam<int> {};

TEST_P(DecoyLevel, ASecondHitStartsTheMealAgain) {
  LevelDriver d(GetParam());
  hop(d);
  decoyTimeline(d, "buzzer1", 15, {0});
  const int eating = sprite(d, "buzzer1")->frame();
  touchCreature(d, "buzzer1");
  d.frame();
  EXPECT_LT(sprite(d, "buzzer1")->frame(), eating);
  EXPECT_EQ(sprite(d, "buzzer1")->sequence(), "A2");
}

// Buzz and eat, and nothing else: no life, no credit, no star, no bounce; the flight goes on without dots.
TEST_P(DecoyLevel, AHitPaysNothingCostsNothingAndEndsTheDots) {
  LevelDriver d(GetParam(), withLives(3));
  hop(d);
  d.runFrames(6);
  const auto* trail = static_cast<engine::Group*>(d.object("trailGroup2"));
  ASSERT_NE(trail, nullptr);
  const std::size_t dots = trail->numChildren();
  EXPECT_GT(dots, 1u);
  const long long credits = shell::game().karmaPoints;
  const int bounces = d.level().attempt().bounceCount;
  touchCreature(d, "buzzer1");
  touchCreature(d, "buzzer2");
  EXPECT_EQ(d.level().attempt().bounceCount, bounces) << "a decoy is no counted wall";
  const auto sounds = soundsPlaying(d.h());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "buzz.mp3"), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "eat_monster.mp3"), 2);
  // Three ticks of the trail, still in flight.
  d.h().runFor(300);
  EXPECT_EQ(trail->numChildren(), dots) << "no dot after the hit";
  ASSERT_NE(d.food(), nullptr);
  EXPECT_EQ(d.level().attempt().canShoot, 0);
  EXPECT_EQ(shell::game().lives, 3);
  EXPECT_EQ(shell::game().karmaPoints, credits);
  EXPECT_EQ(d.level().attempt()._stars, 0);
}

// Leaving while a decoy eats ends its steps.
TEST_P(DecoyLevel, NothingOfADecoyRunsOnceTheLevelIsHidden) {
  LevelDriver d(GetParam());
  hop(d);
  touchCreature(d, "buzzer2");
  d.runFrames(10);
  leaveForAScene(d);
  d.h().runFor(4000);
  auto* tri = sprite(d, "buzzer2");
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->sequence(), "A2");
}

INSTANTIATE_TEST_SUITE_P(Levels, DecoyLevel, testing::ValuesIn(kDecoyLevels),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
