// One frame of a level with a food in flight, on the headless backend at the design size (1425 x 900):
// level 1's logic and physics alone, and every built level with its drawing (software renderer); and level 1
// and the levels with turned walls drawn on screens of other sizes, up to 3840 x 2160. The frame budget is
// 33.3 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

#include "bench/support/bench_game.hpp"
#include "play/levels.hpp"

namespace {

using Screen = std::optional<std::pair<int, int>>;  // none: the design size

void levelFrame(benchmark::State& state, int level, bool draw, Screen screen) {
  bench_support::BenchGame game(screen);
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
  benchmark::RegisterBenchmark("BM_Level1FrameInFlight", levelFrame, 1, false, Screen{})->Unit(benchmark::kMillisecond);
  for (int level : play::levelNumbers())
    benchmark::RegisterBenchmark(("BM_LevelFrameInFlightDrawn/level" + std::to_string(level)).c_str(), levelFrame, level,
                                 true, Screen{})
        ->Unit(benchmark::kMillisecond);
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1425, 900}, std::pair{2880, 1800},
                             std::pair{3840, 2160}})
    benchmark::RegisterBenchmark(("BM_Level1FrameOnScreen/" + std::to_string(w) + "x" + std::to_string(h)).c_str(), levelFrame,
                                 1, true, Screen{{w, h}})
        ->Unit(benchmark::kMillisecond);
  for (int level : {5, 16, 19})
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{3840, 2160}})
      benchmark::RegisterBenchmark(
          ("BM_TurnedWallsOnScreen/level" + std::to_string(level) + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
          levelFrame, level, true, Screen{{w, h}})
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
