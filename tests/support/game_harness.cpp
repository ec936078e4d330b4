#include "tests/support/game_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <unistd.h>

#include "app/game.hpp"
#include "engine/core/log.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"

namespace testing_support {
namespace {

std::filesystem::path freshFolder() {
  // The process id keeps test processes running side by side apart, the counter keeps harnesses
  // within one process apart.
  static std::atomic<int> counter{0};
  auto p = std::filesystem::temp_directory_path() /
           ("glomble-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

// Writes to a log owned by the harness, so it must not outlive that log.
class StandIn : public engine::Scene {
public:
  explicit StandIn(std::vector<std::string>& log) : log_(log) {}
  void create(engine::Group&, const engine::ValueMap&) override { log_.push_back(name() + ":create"); }
  void show(engine::Phase p, const engine::ValueMap&) override {
    log_.push_back(name() + ":show." + engine::phaseName(p));
  }
  void hide(engine::Phase p) override { log_.push_back(name() + ":hide." + engine::phaseName(p)); }
  void destroy() override { log_.push_back(name() + ":destroy"); }

private:
  std::vector<std::string>& log_;
};

}  // namespace

Harness::Harness(HarnessOptions o)
    : dataDir_(o.dataDir ? *o.dataDir : freshFolder()), errorsBefore_(engine::loggedErrors().size()) {
  if (o.dataDir) {
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  engine::setLogQuiet(true);
  shell::resetGame();
  device::reset();
  sfx::reset();
  for (const auto& [name, content] : o.files) std::ofstream(dataDir_ / name, std::ios::binary) << content;

  app::CommandLine cl;
  cl.headless = true;
  cl.dataDir = dataDir_.string();
  cl.window = o.window;
  cl.content = o.content;
  cl.model = o.model;
  cl.device = o.device;
  cl.inches = o.inches;
  cl.seed = o.seed;
  cl.today = o.today;
  cl.adsFail = o.adsFail;
  cl.debug = o.debug;

  engine::setConsoleSink([this](std::string_view text) { console_ += text; });
  engine::RuntimeOptions ro = app::runtimeOptions(cl, GLOMBLE_TEST_ASSET_DIR);
  ro.script = std::move(o.script);
  ro.headlessAudio = std::move(o.audio);
  rt_ = std::make_unique<engine::Runtime>(std::move(ro));
  if (o.faults) rt_->documents().injectFaults(std::move(o.faults));
  rt_->scenes().recordRequests(true);  // tests read the scene flow as a dump would
  for (const auto& name : o.standIns)
    rt_->scenes().registerScene(name, [this] { return std::make_unique<StandIn>(standInLog_); });
  if (o.start) {
    app::registerScenes(rt_->scenes());
    app::startGame(*rt_, cl);
  }
  for (const auto& name : o.standIns)  // stand-ins take the place of scenes the game has not built yet
    if (!rt_->scenes().isRegistered(name))
      rt_->scenes().registerScene(name, [this] { return std::make_unique<StandIn>(standInLog_); });
}

Harness::~Harness() {
  rt_.reset();
  const auto& errors = engine::loggedErrors();
  for (std::size_t i = std::min(errorsBefore_, errors.size()); i < errors.size(); ++i)
    if (errors[i].find(" has no wall ") != std::string::npos) ADD_FAILURE() << errors[i];
  engine::setConsoleSink(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void Harness::runFor(double ms) { runUntil(now() + ms); }
void Harness::runUntil(double ms) { rt_->runUntil(ms); }

void Harness::touch(engine::TouchPhase phase, double x, double y, int id) { rt_->input().touch(phase, x, y, id); }

void Harness::tap(double x, double y) {
  // Both phases arrive with no frame between them, at the same game time.
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Ended, x, y);
}

void Harness::key(const std::string& name) {
  rt_->key(name, engine::KeyPhase::Down);
  rt_->key(name, engine::KeyPhase::Up);
}

std::optional<std::string> Harness::file(const std::string& name) const {
  rt_->documents().flush();
  std::ifstream in(dataDir_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Harness::files() const {
  rt_->documents().flush();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dataDir_)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so sorting gives tests a stable list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
