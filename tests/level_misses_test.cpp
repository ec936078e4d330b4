// Every built level, shot in many directions: each shot that misses costs exactly one life, stored at once,
// and the next attempt starts with every coin shown again.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "play/levels.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"

using testing_support::Flight;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::Pull;
using testing_support::pullFor;
using testing_support::withLives;

namespace {

// Shots besides the table's, for a level whose coins no shot of the table passes on a miss.
const std::map<int, std::vector<Pull>> kMoreShots = {
    // Every pull flies at the top speed: only directions just below the horizontal pass the coins.
    {5, {pullFor(-10, 30), pullFor(5, 30)}},
};

// Every 15 degrees, slow, middling and fast, then the level's own.
std::vector<std::pair<std::string, Pull>> shotsFor(int level) {
  std::vector<std::pair<std::string, Pull>> shots;
  for (double degrees = -90; degrees < 270; degrees += 15)
    for (double length : {30.0, 90.0, 150.0})
      shots.emplace_back(std::to_string(degrees) + " degrees, " + std::to_string(length) + " long",
                         pullFor(degrees, length));
  if (const auto more = kMoreShots.find(level); more != kMoreShots.end())
    for (const Pull& pull : more->second)
      shots.emplace_back("the level's own (" + std::to_string(pull.dx) + ", " + std::to_string(pull.dy) + ")", pull);
  return shots;
}

class LevelMisses : public testing::TestWithParam<int> {};

TEST_P(LevelMisses, EachMissCostsOneLifeAndShowsTheCoinsAgain) {
  const int level = GetParam();
  LevelDriver d(level, withLives(1000));
  // A coin that overlaps the food's start is taken before any shot, at every start.
  const std::array<bool, 3> atTheStart = d.coinsShown();
  int misses = 0, missesAfterACoin = 0;
  for (const auto& [shot, pull] : shotsFor(level)) {
    const int lives = shell::game().lives;
    d.shoot(pull);
    const Flight f = d.fly();
    if (f.outcome != Outcome::LifeLost) {
      d.restart();
      continue;
    }
    // Past the death step and the food's put-back, and a second beyond.
    d.h().runFor(1100);
    // A moving morp may still reach a food that has just left the frame, within the death step: the win
    // prevails and gives the life back, and the shot was no miss.
    if (!d.food()) {
      EXPECT_EQ(shell::game().lives, lives) << shot;
      d.restart();
      continue;
    }
    ++misses;
    if (!f.coinsTaken.empty()) ++missesAfterACoin;
    ASSERT_EQ(shell::game().lives, lives - 1) << shot;
    EXPECT_EQ(d.h().file("lives.data"), std::to_string(lives - 1)) << shot;
    EXPECT_EQ(d.level().attempt().canShoot, 1) << shot;
    EXPECT_EQ(d.coinsShown(), atTheStart) << shot;
  }
  // The table must hold misses, and misses that took a coin first, for its checks to mean anything.
  EXPECT_GT(misses, 10);
  EXPECT_GT(missesAfterACoin, 0);
}

INSTANTIATE_TEST_SUITE_P(Built, LevelMisses, testing::ValuesIn(play::levelNumbers()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
