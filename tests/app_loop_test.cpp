// The real binary plays the loop through the result screens: a win on level 1, the win screen, level 2,
// its last life lost, the lose screen, and back to level 1.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_run.hpp"
#include "tests/support/screen_places.hpp"
#include "tests/support/shots.hpp"

using nlohmann::json;

namespace {

using testing_support::GameRun;
using testing_support::kDesignH;
using testing_support::kDesignW;
using testing_support::kLosePlay;
using testing_support::kMenuPlay;
using testing_support::kWinPlay;

// Where each level puts its food.
constexpr double kFood1X = 0.2 * kDesignW, kFood1Y = 0.75 * kDesignH;
constexpr double kFood2X = 0.25 * kDesignW, kFood2Y = 0.25 * kDesignH;

struct Pull {
  double dx, dy;  // from the food, to the left and down
};

std::string tapLine(double ms, double x, double y) {
  std::ostringstream s;
  s << ms << " tap " << x << ' ' << y << '\n';
  return s.str();
}

std::string shotLines(double ms, double x, double y, Pull pull) {
  std::ostringstream s;
  s << ms << " touch began " << x << ' ' << y << '\n'
    << ms + 100 << " touch moved " << x - pull.dx << ' ' << y + pull.dy << '\n'
    << ms + 200 << " touch ended " << x - pull.dx << ' ' << y + pull.dy << '\n';
  return s.str();
}

// From the start to level 1 by the menu's play button, and the shot; "won" is dumped once the win screen is up.
std::string toTheWin(GameRun& run, Pull pull) {
  return "2900 dump " + run.dumpFile("menu") + "\n" + tapLine(3000, kMenuPlay.x, kMenuPlay.y) + "4500 dump " +
         run.dumpFile("level1") + "\n" + shotLines(5000, kFood1X, kFood1Y, pull) + "13000 dump " +
         run.dumpFile("won") + "\n";
}

TEST(AppLoop, WinOnLevelOneOnToLevelTwoLoseThereAndBackToLevelOne) {
  // Level 1's pinned winning shot, as a pull to the left and down.
  const testing_support::Pull pinned = testing_support::shotPull(1);
  GameRun run;
  const std::string script = toTheWin(run, {-pinned.dx, pinned.dy}) + tapLine(13100, kWinPlay.x, kWinPlay.y) + "14000 dump " +
                             run.dumpFile("level2") + "\n" +
                             // A pull of one unit: the food drops out of the frame.
                             shotLines(15000, kFood2X, kFood2Y, {1, 0}) + "24000 dump " + run.dumpFile("lose") +
                             "\n" + tapLine(24100, kLosePlay.x, kLosePlay.y) + "25000 dump " + run.dumpFile("back") +
                             "\n25100 quit\n";
  ASSERT_TRUE(run.play(script));

  const auto menu = run.dump("menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ((*menu)["scene"], "menu");
  EXPECT_EQ((*menu)["state"]["thisLevel"], 1);

  const auto level1 = run.dump("level1");
  ASSERT_TRUE(level1);
  EXPECT_EQ((*level1)["scene"], "level1");

  const auto won = run.dump("won");
  ASSERT_TRUE(won);
  ASSERT_EQ((*won)["scene"], "win");
  const json credits = (*won)["state"]["karmaPoints"];
  EXPECT_GE(credits.get<long long>(), 1000) << "a won level pays";
  EXPECT_EQ((*won)["state"]["furthestLVL"], 2);
  EXPECT_EQ((*won)["state"]["resumeLVL"], 1) << "only the file of the resume level changes";
  EXPECT_GE((*won)["state"]["lives"].get<int>(), 1);

  const auto level2 = run.dump("level2");
  ASSERT_TRUE(level2);
  ASSERT_EQ((*level2)["scene"], "level2");
  EXPECT_EQ((*level2)["state"]["thisLevel"], 2);

  const auto lose = run.dump("lose");
  ASSERT_TRUE(lose);
  ASSERT_EQ((*lose)["scene"], "lose");
  EXPECT_EQ((*lose)["state"]["lives"], 0);
  EXPECT_EQ((*lose)["state"]["karmaPoints"], credits) << "the lose screen shows the stored balance";
  EXPECT_EQ((*lose)["state"]["furthestLVL"], 2);

  const auto back = run.dump("back");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["scene"], "level1");
  EXPECT_EQ((*back)["overlay"], nullptr);
  EXPECT_EQ((*back)["state"]["thisLevel"], 1);
  EXPECT_EQ((*back)["state"]["lives"], 1) << "play gives back a life";
  EXPECT_EQ(testing_support::scenesAsked(*back), (std::vector<std::string>{"splash", "menu", "level1", "win", "level2", "lose", "level1"}));

  EXPECT_EQ(run.file("resumeLVL.data"), "1") << "the lose screen stores one level back";
  EXPECT_EQ(run.file("karmaPoints.data"), credits.dump()) << "the win screen stores the credits";
  EXPECT_EQ(run.file("furthestLVL.data"), "2");
  EXPECT_EQ(run.file("lives.data"), "0") << "the life given back is not stored";
}

}  // namespace
