// A long session in one process, headless: menu, level 1, a shot (stored), the back key to the menu, again
// and again. Reports the heap in use after each stretch of rounds: flat once warm, whatever the length.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/runtime.hpp"
#include "play/levels.hpp"
#include "screens/ad_services.hpp"
#include "screens/screens.hpp"
#include "shell/config.hpp"
#include "shell/startup.hpp"

namespace {

// The menu's play button on the design frame.
constexpr double kMenuPlayX = 1425 / 2.0, kMenuPlayY = 0.4 * 900 - 388 / 4.0 + 63 + 10 * 1.2;

class Session {
public:
  Session() {
    engine::setLogQuiet(true);
    dataDir_ = std::filesystem::temp_directory_path() / ("glomble-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir_);
    std::ofstream(dataDir_ / "lives.data") << "1000000";
    engine::RuntimeOptions o;
    o.headless = true;
    o.windowWidth = 1425;
    o.windowHeight = 900;
    o.content = {{1425, 900}};
    o.contentRule = config::contentArea;
    o.assetDir = GLOMBLE_TEST_ASSET_DIR;
    o.dataDir = dataDir_.string();
    o.adNetworks = {.banner = screens::adServices::kBannerProvider, .video = screens::adServices::kVideoProvider};
    rt_ = std::make_unique<engine::Runtime>(o);
    screens::registerSplash(rt_->scenes());
    screens::registerMenuScreens(rt_->scenes());
    screens::registerResultScreens(rt_->scenes());
    play::registerLevels(rt_->scenes());
    startup::run({.debug = false, .seed = 1});
    settleIn("menu");
  }

  ~Session() {
    rt_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Level 1 by the menu's play button, one shot that is stored, and back to the menu by the back key.
  void round() {
    auto& input = rt_->input();
    input.touch(engine::TouchPhase::Began, kMenuPlayX, kMenuPlayY);
    input.touch(engine::TouchPhase::Ended, kMenuPlayX, kMenuPlayY);
    settleIn("level1");
    for (int i = 0; i < 20; ++i) rt_->frame();
    if (auto food = rt_->display().stage().findByName("player")) {
      input.touch(engine::TouchPhase::Began, food->x, food->y);
      input.touch(engine::TouchPhase::Moved, food->x - 1, food->y);
      input.touch(engine::TouchPhase::Ended, food->x - 1, food->y);
    }
    for (int i = 0; i < 30; ++i) rt_->frame();
    rt_->key("back", engine::KeyPhase::Down);
    rt_->key("back", engine::KeyPhase::Up);
    settleIn("menu");
  }

  // A headless round takes a few ms of wall time, far less than the disk takes to store its values:
  // the heap is read once the writer has caught up, as it has in play at 30 frames per second.
  std::size_t heapInUse() {
    rt_->documents().flush();
    return engine::heapBytesInUse();
  }

private:
  void settleIn(const std::string& scene) {
    for (int i = 0; i < 600 && (rt_->scenes().currentName() != scene || rt_->scenes().isChanging()); ++i) rt_->frame();
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> rt_;
};

void longSession(benchmark::State& state) {
  Session session;
  const int stretch = static_cast<int>(state.range(0));
  for (int i = 0; i < 50; ++i) session.round();  // caches, pools and the allocator's own lists fill up
  const double warm = static_cast<double>(session.heapInUse());
  double end = warm;
  for (auto _ : state) {
    for (int i = 0; i < stretch; ++i) session.round();
    end = static_cast<double>(session.heapInUse());
  }
  state.counters["heap_warm_KiB"] = warm / 1024;
  state.counters["errors_logged"] = static_cast<double>(engine::loggedErrors().size());
  state.counters["heap_growth_B_per_round"] = (end - warm) / (stretch * static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(longSession)->Arg(100)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
