#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// One run of the real binary, headless on the design frame with a fixed seed and day, on a data folder of its
// own; the script's dumps are read back by name.
class GameRun {
public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // A value file there before the run starts.
  void storeBefore(const std::string& name, const std::string& content);
  // Runs the game on the script; false when it did not end normally.
  bool play(const std::string& script);
  // What the game printed.
  std::string output() const;

  // The file a script's "dump" line for `step` writes, and what it held.
  std::string dumpFile(const std::string& step) const;
  std::optional<nlohmann::json> dump(const std::string& step) const;
  // A value file of the data folder.
  std::string file(const std::string& name) const;

private:
  std::filesystem::path dir_;
};

// The scenes and overlays a dump says were asked for, in order.
std::vector<std::string> scenesAsked(const nlohmann::json& dump);

}  // namespace testing_support
