#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "engine/platform/runtime.hpp"

namespace testing_support {

struct HarnessOptions {
  std::optional<std::pair<int, int>> content{{1425, 900}};  // none: the window's own content area
  std::pair<int, int> window{1425, 900};
  std::optional<std::string> model;
  bool device = false;
  std::optional<std::pair<double, double>> inches;
  std::string today = "2026-03-14";
  std::uint64_t seed = 1;
  std::optional<std::string> adsFail;
  bool debug = false;
  // Value files written before start-up.
  std::map<std::string, std::string> files;
  // A disk under the documents folder that fails, from start-up on.
  engine::DiskFaults faults;
  // The documents folder, made anew (else a fresh one of the harness's own, removed at the end).
  std::optional<std::filesystem::path> dataDir;
  // Scenes not built yet, registered as stand-ins that only record their life cycle.
  std::vector<std::string> standIns;
  bool start = true;  // run the game's start-up
  // Input events as a script file gives them, played on the game's clock.
  std::vector<engine::ScriptEvent> script;
  // A mixer that renders what plays, instead of the virtual one.
  std::function<std::unique_ptr<engine::Audio>()> audio;
};

// The real game, in-process, on the headless backend, with a fresh documents folder. A level that asks for a
// wall it does not make fails the test that runs it.
class Harness {
public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  engine::Runtime& rt() { return *rt_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void runFor(double ms);
  void runUntil(double ms);
  double now() const { return rt_->nowMs(); }

  void touch(engine::TouchPhase phase, double x, double y, int id = 0);
  void tap(double x, double y);
  void key(const std::string& name);  // down, then up

  std::string scene() { return rt_->scenes().currentName(); }
  std::optional<std::string> file(const std::string& name) const;
  std::vector<std::string> files() const;
  // Every line the game's debug log wrote.
  const std::string& console() const { return console_; }
  // The life-cycle calls the stand-in scenes received, as "name:what".
  const std::vector<std::string>& standInLog() const { return standInLog_; }

private:
  std::filesystem::path dataDir_;
  std::size_t errorsBefore_;
  std::unique_ptr<engine::Runtime> rt_;
  std::string console_;
  std::vector<std::string> standInLog_;
};

}  // namespace testing_support
