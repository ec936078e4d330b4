#pragma once
#include <optional>
#include <string>
#include <utility>

namespace app {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::pair<int, int> window{1280, 720};
  std::optional<std::pair<int, int>> content;
  std::optional<std::string> model;
  bool device = false;
  std::optional<std::pair<double, double>> inches;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> today;
  std::optional<std::string> script;
  std::optional<double> runMs;
  std::optional<std::string> screenshot;
  std::optional<std::string> dump;
  std::optional<std::string> adsFail;
  bool debug = false;
  std::optional<std::string> scene;  // opened once the game has started
};

struct ParseOutcome {
  std::optional<CommandLine> options;  // none: exit with `exitCode`
  int exitCode = 0;
  std::string message;  // for stderr (or stdout for --help)
};

ParseOutcome parseCommandLine(int argc, const char* const* argv);

}  // namespace app
