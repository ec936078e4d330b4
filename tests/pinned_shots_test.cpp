// Each level's winning shot, pinned: played in-process from the menu as tests/shots/levelN.txt has it, it
// must give exactly what it gave when it was pinned, seen from outside the level (the scenes asked for, the
// coins the display shows hidden, the credits). Any drift of physics or layout shows here first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/levels.hpp"
#include "shell/random.hpp"
#include "tests/support/shots.hpp"

using testing_support::levelsWithShots;
using testing_support::playShot;
using testing_support::readFile;
using testing_support::shotFile;
using testing_support::ShotRecord;

namespace {

struct Pinned {
  int level;
  double winAskedAtMs;  // to the ms: 3000 ms after the frame of the contact with the morp
  std::vector<std::string> coinsTaken;
  int stars;
  long long credits;  // by the stars: 0, 1000, 2000 or 5000
};

const Pinned kPinned[] = {
    {1, 9567, {"coin1", "coin2", "coin3"}, 3, 5000},
    {2, 7800, {"coin1", "coin2", "coin3"}, 3, 5000},
    // coin1 overlaps the food's start: it goes as the level begins.
    {3, 8033, {"coin1", "coin2", "coin3"}, 3, 5000},
    {4, 9633, {"coin3"}, 1, 1000},
    {5, 7667, {"coin3"}, 1, 1000},
    {6, 8967, {"coin1", "coin2", "coin3"}, 3, 5000},
    {7, 12800, {"coin1", "coin2", "coin3"}, 3, 5000},
    {8, 8267, {"coin1", "coin2", "coin3"}, 3, 5000},
    // coin3 rides with the morp: the food meets it twice, and two coins make three stars.
    {9, 9700, {"coin3", "coin2"}, 3, 5000},
    {10, 12067, {"coin1", "coin2", "coin3"}, 3, 5000},
    {11, 9233, {"coin1", "coin3"}, 2, 2000},
    {12, 8833, {"coin2", "coin1", "coin3"}, 3, 5000},
    {13, 8500, {}, 0, 0},
    {14, 7967, {"coin1", "coin3", "coin2"}, 3, 5000},
    {15, 6800, {"coin2", "coin1", "coin3"}, 3, 5000},
    {16, 10267, {"coin1", "coin2"}, 2, 2000},
    {17, 8567, {"coin1", "coin2", "coin3"}, 3, 5000},
    {18, 6967, {"coin2", "coin1"}, 2, 2000},
    {19, 12133, {"coin2", "coin1", "coin3"}, 3, 5000},
    {20, 8867, {"coin1", "coin3"}, 2, 2000},
};

class PinnedShot : public testing::TestWithParam<Pinned> {};

TEST_P(PinnedShot, WinsWithItsCoinsAndCredits) {
  const Pinned& p = GetParam();
  const ShotRecord r = playShot(p.level, readFile(shotFile(p.level)));
  const std::string level = "level" + std::to_string(p.level);
  EXPECT_EQ(r.flow, (std::vector<std::string>{"splash", "menu", level, "win"}));
  ASSERT_TRUE(r.winAskedAt);
  EXPECT_NEAR(*r.winAskedAt, p.winAskedAtMs, 1);
  EXPECT_EQ(r.coinsTaken, p.coinsTaken);
  EXPECT_EQ(r.starsWin, p.stars);
  EXPECT_EQ(r.karmaPoints, p.credits);
  EXPECT_EQ(r.livesLost, 0);
  EXPECT_FALSE(r.previousSceneStayed) << "the level removes the menu it came from";
  EXPECT_EQ(r.sceneAtEnd, "win");
}

INSTANTIATE_TEST_SUITE_P(Levels, PinnedShot, testing::ValuesIn(kPinned),
                         [](const testing::TestParamInfo<Pinned>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// A level without its shot, or a shot without its pin, would go untested.
TEST(PinnedShots, EveryLevelHasItsShotAndEveryShotItsPin) {
  std::vector<int> pinned;
  for (const Pinned& p : kPinned) pinned.push_back(p.level);
  EXPECT_EQ(levelsWithShots(), play::levelNumbers());
  EXPECT_EQ(pinned, play::levelNumbers());
}

}  // namespace
