// The real binary plays the loop through the result screens: a win on level 1, the win screen, level 2,
// its last life lost, the lose screen, and back to level 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shots.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The design frame, so that every place below is the one the screens compute.
constexpr double kW = 1425, kH = 900;
// The menu's play button: below its settings button, by one button and a gap (interface scale 1.2).
constexpr double kMenuPlayY = 0.4 * kH - 388 / 4.0 + 63 + 10 * 1.2;
// The win screen's play button (interface scale 1.3): under the results panel, which stands under the stars.
constexpr double kWinStarsY = 0.37 * kH - 0.35 * 67;
constexpr double kWinPlayY = kWinStarsY + 2 * 67 * 1.3 + 203 / 2.0 + 50 * 1.3;
// The lose screen's play button (interface scale 1.25).
constexpr double kLosePlayX = 0.55 * kW, kLosePlayY = kH / 2 + 282 * 1.25 - 5;
// Where each level puts its food.
constexpr double kFood1X = 0.2 * kW, kFood1Y = 0.75 * kH;
constexpr double kFood2X = 0.25 * kW, kFood2Y = 0.25 * kH;

struct Pull {
  double dx, dy;  // from the food, to the left and down
};

class GameRun {
public:
  GameRun()
      : dir_(fs::temp_directory_path() /
             ("glomble-loop-" + std::to_string(::getpid()) + "-" + std::to_string(count_++))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  ~GameRun() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the headless game on the script; false when it did not end normally.
  bool play(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string cmd = std::string("\"") + GLOMBLE_BINARY + "\" --headless --content 1425x900 --seed 1" +
                            " --today 2026-03-14 --data-dir \"" + (dir_ / "data").string() + "\" --script \"" +
                            (dir_ / "script.txt").string() + "\" > \"" + (dir_ / "out.txt").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::string dumpFile(const std::string& step) const { return (dir_ / (step + ".json")).string(); }
  std::optional<json> dump(const std::string& step) const {
    std::ifstream in(dumpFile(step));
    if (!in) return std::nullopt;
    return json::parse(in, nullptr, false);
  }
  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / "data" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

private:
  static inline int count_ = 0;
  fs::path dir_;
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
  return "2900 dump " + run.dumpFile("menu") + "\n" + tapLine(3000, kW / 2, kMenuPlayY) + "4500 dump " +
         run.dumpFile("level1") + "\n" + shotLines(5000, kFood1X, kFood1Y, pull) + "13000 dump " +
         run.dumpFile("won") + "\n";
}

std::vector<std::string> flow(const json& dump) {
  std::vector<std::string> names;
  for (const auto& entry : dump["scenes"]) names.push_back(entry[1]);
  return names;
}

TEST(AppLoop, WinOnLevelOneOnToLevelTwoLoseThereAndBackToLevelOne) {
  // Level 1's pinned winning shot, as a pull to the left and down.
  const testing_support::Pull pinned = testing_support::shotPull(1);
  GameRun run;
  const std::string script = toTheWin(run, {-pinned.dx, pinned.dy}) + tapLine(13100, kW / 2, kWinPlayY) + "14000 dump " +
                             run.dumpFile("level2") + "\n" +
                             // A pull of one unit: the food drops out of the frame.
                             shotLines(15000, kFood2X, kFood2Y, {1, 0}) + "24000 dump " + run.dumpFile("lose") +
                             "\n" + tapLine(24100, kLosePlayX, kLosePlayY) + "25000 dump " + run.dumpFile("back") +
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
  EXPECT_EQ(flow(*back), (std::vector<std::string>{"splash", "menu", "level1", "win", "level2", "lose", "level1"}));

  EXPECT_EQ(run.file("resumeLVL.data"), "1") << "the lose screen stores one level back";
  EXPECT_EQ(run.file("karmaPoints.data"), credits.dump()) << "the win screen stores the credits";
  EXPECT_EQ(run.file("furthestLVL.data"), "2");
  EXPECT_EQ(run.file("lives.data"), "0") << "the life given back is not stored";
}

}  // namespace
