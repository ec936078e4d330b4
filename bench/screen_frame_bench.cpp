// One drawn frame of the menu, the win screen and the lose screen, once their entry fade has ended, and of the
// menu under the quit question and under the reward video's card, on the headless backend at the design size
// (1425 x 900), software renderer.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/support/bench_game.hpp"
#include "screens/ad_services.hpp"
#include "shell/game_state.hpp"

namespace {

void screenFrame(benchmark::State& state, const std::function<void(bench_support::BenchGame&)>& enter) {
  bench_support::BenchGame game;
  enter(game);
  for (auto _ : state) game.frame();
}

void BM_MenuFrame(benchmark::State& state) {
  screenFrame(state, [](bench_support::BenchGame&) {});  // the game starts on the menu
}

void BM_WinFrame(benchmark::State& state) {
  screenFrame(state, [](bench_support::BenchGame& game) {
    auto& g = shell::game();
    g.thisLevel = 1;
    g.starsWin = 3;
    g.thisTime = 12;
    g.karmaPoints = 5000;
    game.enter("win");
  });
}

void BM_LoseFrame(benchmark::State& state) {
  screenFrame(state, [](bench_support::BenchGame& game) {
    auto& g = shell::game();
    g.thisLevel = 5;
    g.lives = 0;
    game.enter("lose");
  });
}

// The back key in the menu asks the quit question.
void BM_MenuQuitQuestionFrame(benchmark::State& state) {
  screenFrame(state, [](bench_support::BenchGame& game) {
    game.rt().key("escape", engine::KeyPhase::Down);
    game.rt().key("escape", engine::KeyPhase::Up);
    game.runFrames(15);
  });
}

// Shown again whenever its countdown has run out.
void BM_MenuVideoFrame(benchmark::State& state) {
  bench_support::BenchGame game;
  auto& ads = game.rt().ads();
  for (auto _ : state) {
    state.PauseTiming();
    if (!ads.videoPlaying()) {
      ads.setCurrentProvider(screens::adServices::kVideoProvider);
      ads.show("interstitial");
      game.runFrames(15);
    }
    state.ResumeTiming();
    game.frame();
  }
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoseFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuQuitQuestionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuVideoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
