// The real binary, headless, from start-up through the menu into the first level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include "tests/support/shell_quote.hpp"

namespace fs = std::filesystem;

namespace {

TEST(MenuScript, StartUpReachesTheMenuAndPlayAsksForLevelOne) {
  const fs::path dir = fs::temp_directory_path() / ("glomble-app-menu-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "play.txt", dump = dir / "dump.json";
  // The menu's fade ends in the frame of 2400 ms, whose touches it still ignores; the next frame takes
  // the press on play (design frame: play at the panel's centre line, 0.4 h − 97 + 75).
  std::ofstream(script) << "2401 tap 712.5 338\n2900 quit\n";
  using testing_support::shellQuoted;
  const std::string cmd = shellQuoted(GLOMBLE_BINARY) + " --headless --content 1425x900 --seed 1 --today 2026-03-14" +
                          " --data-dir " + shellQuoted(dir / "data") + " --script " + shellQuoted(script) + " --dump " +
                          shellQuoted(dump) + " > " + shellQuoted(dir / "out.txt") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  EXPECT_EQ(d["scenes"], nlohmann::json::parse(R"([[0, "splash"], [1400, "menu"], [2433, "level1"]])"));
  EXPECT_EQ(d["state"]["thisLevel"], 1);
  EXPECT_EQ(d["state"]["resumeLVL"], 1);
  EXPECT_EQ(d["overlay"], nullptr);
  // Until the levels are built the request is all there is; once "level1" exists the run ends in it.
  std::ifstream log(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  const bool levelMissing = output.find("no scene is registered under the name \"level1\"") != std::string::npos;
  EXPECT_EQ(d["scene"], levelMissing ? "menu" : "level1") << output;
  fs::remove_all(dir);
}

}  // namespace
