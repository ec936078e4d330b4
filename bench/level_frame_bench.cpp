// One frame of level 1 with a food in flight, on the headless backend at the design size (1425 x 900):
// the game's logic and physics alone, and with the drawing as well. The frame budget is 33.3 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/platform/runtime.hpp"
#include "play/level_scene.hpp"
#include "play/levels.hpp"
#include "shell/config.hpp"
#include "shell/startup.hpp"

namespace {

// Level 1 entered straight from start-up, shooting the food straight up again whenever it can: the flight
// rises above the frame, falls back past the floor, and the next attempt starts 100 ms later.
class LevelOneInFlight {
public:
  explicit LevelOneInFlight(bool draw) {
    engine::setLogQuiet(true);  // no splash is registered
    dataDir_ = std::filesystem::temp_directory_path() / ("glomble-bench-" + std::to_string(::getpid()));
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
    rt_ = std::make_unique<engine::Runtime>(o);
    play::registerLevels(rt_->scenes());
    startup::run({.debug = false, .seed = 1});
    rt_->scenes().gotoScene("level1");
    while (rt_->scenes().currentName() != "level1") rt_->frame();
    for (int i = 0; i < 20; ++i) rt_->frame();  // the wall has risen and the food shows
    rt_->setAlwaysDraw(draw);
  }

  ~LevelOneInFlight() {
    rt_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  bool readyToShoot() {
    auto* level = dynamic_cast<play::LevelScene*>(rt_->scenes().current());
    return level && level->attempt().canShoot == 1;
  }

  void shoot() {
    auto food = rt_->display().stage().findByName("player");
    auto& input = rt_->input();
    input.touch(engine::TouchPhase::Began, food->x, food->y);
    input.touch(engine::TouchPhase::Moved, food->x, food->y + 150);
    input.touch(engine::TouchPhase::Ended, food->x, food->y + 150);
  }

  void frame() { rt_->frame(); }

private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> rt_;
};

void levelFrame(benchmark::State& state, bool draw) {
  LevelOneInFlight level(draw);
  for (auto _ : state) {
    if (level.readyToShoot()) {
      state.PauseTiming();
      level.shoot();
      state.ResumeTiming();
    }
    level.frame();
  }
  state.SetLabel(draw ? "logic, physics and drawing" : "logic and physics");
}

void BM_Level1FrameInFlight(benchmark::State& state) { levelFrame(state, false); }
void BM_Level1FrameInFlightDrawn(benchmark::State& state) { levelFrame(state, true); }

}  // namespace

BENCHMARK(BM_Level1FrameInFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1FrameInFlightDrawn)->Unit(benchmark::kMillisecond);
