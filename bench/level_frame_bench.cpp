// One frame of a level with a food in flight, on the headless backend at the design size (1425 x 900):
// level 1's logic and physics alone, and every built level with its drawing (software renderer).
// The frame budget is 33.3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_game.hpp"
#include "play/levels.hpp"

namespace {

void levelFrame(benchmark::State& state, int level, bool draw) {
  bench_support::BenchGame game;
  game.enterLevel(level);
  game.rt().setAlwaysDraw(draw);
  for (auto _ : state) {
    state.PauseTiming();
    game.shootWhenReady();
    state.ResumeTiming();
    game.frame();
  }
  state.SetLabel(draw ? "logic, physics and drawing" : "logic and physics");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_Level1FrameInFlight", levelFrame, 1, false)->Unit(benchmark::kMillisecond);
  for (int level : play::levelNumbers())
    benchmark::RegisterBenchmark(("BM_LevelFrameInFlightDrawn/level" + std::to_string(level)).c_str(), levelFrame, level,
                                 true)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
