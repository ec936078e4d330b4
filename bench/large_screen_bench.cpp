// Large windows, timed and weighed from outside, each case at 1425x900, 2880x1800 and 3840x2160:
// - level 1 from the menu with a shot every 4 s: the game's peak memory and frame times (the frame-time log of
//   --debug), beside the peak memory of a plain SDL2 program that draws the same frames with each image kept
//   once (record_frames, then plain_frames);
// - start to the first frame shown;
// - levels 13 to 16 and 18 opened from the menu: the longest frame, the level's first ones among them.
// Needs an X display as large as the largest window:
//   xvfb-run -a -s '-screen 0 3840x2160x24' build/bench/large_screen_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/process_run.hpp"

using namespace bench_support;

namespace {

constexpr double kBudgetMs = 1000.0 / 30;

std::string windowOption(const benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// A tap on the menu's play button at 2401 ms (the splash has gone by then), in content units: the content is 800
// high on these screens, as wide as the window's shape makes it.
std::string tapPlay(const benchmark::State& state) {
  const double width = std::round(800.0 * static_cast<double>(state.range(0)) / static_cast<double>(state.range(1)));
  char line[64];
  std::snprintf(line, sizeof line, "2401 tap %.1f 298\n", width / 2);
  return line;
}

StoredValues levelStart(int level) {
  return {{"resumeLVL.data", std::to_string(level)}, {"furthestLVL.data", "20"}, {"lives.data", "99"}};
}

bool failed(benchmark::State& state, const Finished& f, const char* what) {
  if (f.succeeded()) return false;
  state.SkipWithError((std::string(what) + " failed: " + f.output).c_str());
  return true;
}

void BM_LevelOneAgainstAPlainProgram(benchmark::State& state) {
  if (!haveDisplay()) return state.SkipWithError("no X display (run under xvfb-run)");
  std::string text = tapPlay(state);
  for (int t = 3500; t < 40000; t += 4000)
    text += std::to_string(t) + " touch began 285 575\n" + std::to_string(t + 100) + " touch moved 220 600\n" +
            std::to_string(t + 200) + " touch ended 220 600\n";
  const auto script = writeScript("shots.txt", text + "41000 quit\n").string();
  const std::vector<std::string> options{"--window", windowOption(state), "--debug", "--script", script};
  double peak = 0, longest = 0;
  std::vector<double> medians;
  for (auto _ : state) {
    const Finished f = runGlomble(options, levelStart(1));
    state.SetIterationTime(f.wallMs / 1000);
    if (failed(state, f, "the game")) return;
    peak = std::max(peak, f.peakMiB);
    medians.push_back(logged(f.output, "work median"));
    longest = std::max(longest, logged(f.output, "longest"));
  }
  const auto frames = scratch() / "frames";
  std::vector<std::string> record{GLOMBLE_RECORD_FRAMES, frames.string()};
  for (const auto& list : {freshStart(levelStart(1)), options}) record.insert(record.end(), list.begin(), list.end());
  if (failed(state, runProgram(record), "recording the frames")) return;
  const Finished plain = runProgram({GLOMBLE_PLAIN_FRAMES, frames.string()});
  if (failed(state, plain, "the plain program")) return;
  state.counters["peak_MiB"] = peak;
  state.counters["plain_peak_MiB"] = plain.peakMiB;
  state.counters["memory_ratio"] = peak / plain.peakMiB;
  state.counters["work_median_ms"] = median(medians);
  state.counters["longest_frame_ms"] = longest;
}

void BM_StartToFirstFrameShown(benchmark::State& state) {
  if (!haveDisplay()) return state.SkipWithError("no X display (run under xvfb-run)");
  const auto script = writeScript("quit.txt", "0 quit\n").string();
  std::vector<double> shown;
  for (auto _ : state) {
    const Finished f = runGlomble({"--window", windowOption(state), "--debug", "--script", script});
    state.SetIterationTime(f.wallMs / 1000);
    if (failed(state, f, "the game")) return;
    shown.push_back(logged(f.output, "first frame shown"));
  }
  state.counters["first_shown_ms_median"] = median(shown);
  state.counters["first_shown_ms_max"] = *std::max_element(shown.begin(), shown.end());
}

// The level opens 400 ms after the tap, in the middle of the fade; its first seconds follow.
void BM_LevelOpensFromTheMenu(benchmark::State& state) {
  if (!haveDisplay()) return state.SkipWithError("no X display (run under xvfb-run)");
  const auto script = writeScript("open.txt", tapPlay(state) + "6000 quit\n").string();
  double longest = 0;
  for (auto _ : state) {
    const Finished f = runGlomble({"--window", windowOption(state), "--debug", "--script", script},
                                  levelStart(static_cast<int>(state.range(2))));
    state.SetIterationTime(f.wallMs / 1000);
    if (failed(state, f, "the game")) return;
    longest = std::max(longest, logged(f.output, "longest"));
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["within_budget"] = longest <= kBudgetMs ? 1 : 0;
}

void windows(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1425, 900}, {2880, 1800}, {3840, 2160}}) b->Args({w, h});
}

void levelsInWindows(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1425, 900}, {2880, 1800}, {3840, 2160}})
    for (int level : {13, 14, 15, 16, 18}) b->Args({w, h, level});
}

}  // namespace

BENCHMARK(BM_LevelOneAgainstAPlainProgram)->Apply(windows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartToFirstFrameShown)->Apply(windows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_LevelOpensFromTheMenu)
    ->Apply(levelsInWindows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
