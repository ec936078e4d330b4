// Every level's winning shot, played by the real binary from the menu: it must reach the win screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/script.hpp"
#include "tests/support/shell_quote.hpp"
#include "tests/support/shots.hpp"

namespace fs = std::filesystem;

namespace {

// The binary on a level's shot file, from the shot's documents folder; the dump at the end of the run.
class ShotThroughTheBinary : public testing::TestWithParam<int> {
protected:
  // The folder's name depends on the process alone, so levels run in one process share it;
  // clearing it first keeps one level's stored values out of the next.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glomble-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    for (const auto& [name, content] : testing_support::shotFiles(GetParam()))
      std::ofstream(dir_ / "data" / name, std::ios::binary) << content;
  }
  void TearDown() override { fs::remove_all(dir_); }

  nlohmann::json run(const std::string& extra = "") {
    using testing_support::shellQuoted;
    const std::string cmd = shellQuoted(GLOMBLE_BINARY) + " --headless --content 1425x900 --seed 1 --data-dir " +
                            shellQuoted(dir_ / "data") + " --script " + shellQuoted(testing_support::shotFile(GetParam())) +
                            " --dump " + shellQuoted(dir_ / "end.json") + " " + extra + " > " +
                            shellQuoted(dir_ / "out.txt") + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::readFile(dir_ / "out.txt");
    std::ifstream in(dir_ / "end.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  fs::path dir_;
};

TEST_P(ShotThroughTheBinary, ReachesTheWinScreen) {
  const nlohmann::json dump = run();
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"], "win");
  std::vector<std::string> flow;
  // Each entry is a pair of time and scene name. Only the names are kept, so the order of scenes
  // is checked but not when they came.
  for (const auto& entry : dump["scenes"]) flow.push_back(entry[1]);
  EXPECT_EQ(flow, (std::vector<std::string>{"splash", "menu", "level" + std::to_string(GetParam()), "win"}));
}

// Stopped just before the pull, the dump shows the food where the shot's touch begins.
TEST_P(ShotThroughTheBinary, TheDumpShowsTheFoodUnderTheShotsTouch) {
  const engine::ScriptParse script = engine::parseScript(testing_support::readFile(testing_support::shotFile(GetParam())));
  // The first event of kind Touch is taken as the start of the pull.
  const auto touch = std::find_if(script.events.begin(), script.events.end(), [](const engine::ScriptEvent& e) {
    return e.kind == engine::ScriptEvent::Kind::Touch;
  });
  ASSERT_NE(touch, script.events.end());
  // The run is cut 100 ms ahead of the touch, so a touch at 5000 ms gives --run-ms 4900 and the
  // food has not been pulled yet.
  const nlohmann::json dump = run("--run-ms " + std::to_string(static_cast<int>(touch->ms) - 100));
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"], "level" + std::to_string(GetParam()));
  const auto food = std::find_if(dump["objects"].begin(), dump["objects"].end(),
                                 [](const nlohmann::json& o) { return o["name"] == "player"; });
  ASSERT_NE(food, dump["objects"].end()) << dump["objects"];
  const double x = (*food)["x"], y = (*food)["y"], w = (*food)["width"], h = (*food)["height"];
  EXPECT_EQ((*food)["shown"], true);
  // The food's x and y count as its centre, so the touch may be off by half its size each way: a
  // food 40 wide at x 285 accepts 265 to 305.
  EXPECT_LE(std::abs(touch->x - x), w / 2) << *food;
  EXPECT_LE(std::abs(touch->y - y), h / 2) << *food;
}

// One pair of tests per level that has a shot. The suffix names the level in the test's name, as
// in ReachesTheWinScreen/Level1; gtest needs these suffixes to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Shots, ShotThroughTheBinary, testing::ValuesIn(testing_support::levelsWithShots()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
