#include "tests/support/game_run.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "tests/support/shell_quote.hpp"
#include "tests/support/shots.hpp"

namespace fs = std::filesystem;

namespace testing_support {

GameRun::GameRun() {
  static std::atomic<int> count{0};
  dir_ = fs::temp_directory_path() / ("glomble-run-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "data");
}

GameRun::~GameRun() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void GameRun::storeBefore(const std::string& name, const std::string& content) {
  std::ofstream(dir_ / "data" / name, std::ios::binary) << content;
}

bool GameRun::play(const std::string& script) {
  std::ofstream(dir_ / "script.txt") << script;
  const std::string cmd = shellQuoted(GLOMBLE_BINARY) + " --headless --content 1425x900 --seed 1" +
                          " --today 2026-03-14 --data-dir " + shellQuoted(dir_ / "data") + " --script " +
                          shellQuoted(dir_ / "script.txt") + " > " + shellQuoted(dir_ / "out.txt") + " 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string GameRun::output() const { return readFile(dir_ / "out.txt"); }

std::string GameRun::dumpFile(const std::string& step) const { return (dir_ / (step + ".json")).string(); }

std::optional<nlohmann::json> GameRun::dump(const std::string& step) const {
  std::ifstream in(dumpFile(step));
  if (!in) return std::nullopt;
  // With exceptions turned off, broken JSON comes back as discarded, so it gives the same empty
  // result as a missing dump.
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::string GameRun::file(const std::string& name) const { return readFile(dir_ / "data" / name); }

std::vector<std::string> scenesAsked(const nlohmann::json& dump) {
  std::vector<std::string> names;
  for (const auto& entry : dump["scenes"]) names.push_back(entry[1]);
  return names;
}

}  // namespace testing_support
