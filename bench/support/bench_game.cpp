#include "bench/support/bench_game.hpp"

#include <fstream>
#include <unistd.h>

#include "app/command_line.hpp"
#include "app/game.hpp"
#include "engine/core/log.hpp"
#include "play/level_scene.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"

namespace bench_support {

BenchGame::BenchGame(std::optional<std::pair<int, int>> screen) {
  engine::setLogQuiet(true);
  shell::resetGame();  // one process may run the game several times
  device::reset();
  sfx::reset();
  dataDir_ = std::filesystem::temp_directory_path() / ("glomble-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  std::ofstream(dataDir_ / "lives.data") << "1000000";
  app::CommandLine cl;
  cl.headless = true;
  cl.content = screen ? std::nullopt : std::optional<std::pair<int, int>>{{1425, 900}};
  cl.window = screen.value_or(std::pair{1425, 900});
  cl.seed = 1;
  cl.today = "2026-03-14";
  cl.dataDir = dataDir_.string();
  rt_ = std::make_unique<engine::Runtime>(app::runtimeOptions(cl, GLOMBLE_TEST_ASSET_DIR));
  app::registerScenes(rt_->scenes());
  app::startGame(*rt_, cl);
  rt_->setAlwaysDraw(true);
  while (rt_->scenes().currentName() != "menu" || rt_->scenes().isChanging()) frame();
}

BenchGame::~BenchGame() {
  // The runtime goes before its data folder. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  rt_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void BenchGame::runFrames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

void BenchGame::enter(const std::string& scene) {
  rt_->scenes().gotoScene(scene, {engine::Effect::Fade, 400, {}, false});
  frame();
  while (rt_->scenes().isChanging()) frame();
}

void BenchGame::enterLevel(int number) {
  enter("level" + std::to_string(number));
  runFrames(20);  // the wall has risen and the food shows
}

// May be called before each frame: it does nothing unless a level is current, its attempt allows a
// shot and the food is on the stage.
void BenchGame::shootWhenReady() {
  auto* level = dynamic_cast<play::LevelScene*>(rt_->scenes().current());
  if (!level || level->attempt().canShoot != 1) return;
  auto food = rt_->display().stage().findByName("player");
  if (!food) return;
  auto& input = rt_->input();
  input.touch(engine::TouchPhase::Began, food->x, food->y);
  // Drags the food 150 units down and lets go: from (300, 500) the touch ends at (300, 650).
  input.touch(engine::TouchPhase::Moved, food->x, food->y + 150);
  input.touch(engine::TouchPhase::Ended, food->x, food->y + 150);
}

}  // namespace bench_support
