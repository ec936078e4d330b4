// Every level's winning shot, played by the real binary from the menu: it must reach the win screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/shots.hpp"

namespace fs = std::filesystem;

namespace {

class ShotThroughTheBinary : public testing::TestWithParam<int> {};

TEST_P(ShotThroughTheBinary, ReachesTheWinScreen) {
  const int level = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("glomble-shot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  for (const auto& [name, content] : testing_support::shotFiles(level))
    std::ofstream(dir / "data" / name, std::ios::binary) << content;
  const std::string cmd = std::string("\"") + GLOMBLE_BINARY + "\" --headless --content 1425x900 --seed 1 --data-dir \"" +
                          (dir / "data").string() + "\" --script \"" + testing_support::shotFile(level).string() +
                          "\" --dump \"" + (dir / "end.json").string() + "\" > \"" + (dir / "out.txt").string() +
                          "\" 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::readFile(dir / "out.txt");
  std::ifstream in(dir / "end.json");
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"], "win");
  std::vector<std::string> flow;
  for (const auto& entry : dump["scenes"]) flow.push_back(entry[1]);
  EXPECT_EQ(flow, (std::vector<std::string>{"splash", "menu", "level" + std::to_string(level), "win"}));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotThroughTheBinary, testing::ValuesIn(testing_support::levelsWithShots()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
