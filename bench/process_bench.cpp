// The real binary as a player starts it, timed from outside: wall time from the spawn to the exit, and the
// process's peak memory (resident set). Each run has a fresh documents folder, so a first start's stores are
// in it. The window cases need an X display (run under xvfb-run) and are skipped without one; their frame
// figures come from the frame-time log that --debug writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "bench/support/process_run.hpp"

namespace fs = std::filesystem;
using namespace bench_support;

namespace {

void report(benchmark::State& state, const Finished& f, double& peak) {
  state.SetIterationTime(f.wallMs / 1000);
  peak = std::max(peak, f.peakMiB);
  if (!f.succeeded()) state.SkipWithError(("the run failed: " + f.output).c_str());
}

// Level 1's winning shot as the tests pin it, without its quit: splash, menu, level 1, a win.
std::string levelOneShot() {
  std::string text = readAll(fs::path(GLOMBLE_SOURCE_DIR) / "tests/shots/level1.txt");
  return std::regex_replace(text, std::regex(R"(\n[0-9]+ quit\n?)"), "\n");
}

void BM_Headless60sGameTime(benchmark::State& state) {
  const fs::path script = writeScript("sixty.txt", levelOneShot());
  double peak = 0;
  for (auto _ : state)
    report(state, runGlomble({"--headless", "--content", "1425x900", "--run-ms", "60000", "--script", script}), peak);
  state.counters["peak_MiB"] = peak;
}

// Start-up, the first scene loaded, a frame drawn (a screenshot in frame 1), the PNG written, the exit: a bound
// on start to first drawn frame; the frame-time log's figure is the drawing's end.
void BM_HeadlessStartToFirstDrawnFrame(benchmark::State& state) {
  const fs::path shot = scratch() / "first.png";
  const fs::path script = writeScript("first.txt", "1 screenshot " + shot.string() + "\n1 quit\n");
  double peak = 0;
  std::vector<double> firstShown;
  for (auto _ : state) {
    const Finished f = runGlomble({"--headless", "--content", "1425x900", "--window", "1425x900", "--debug", "--script", script});
    report(state, f, peak);
    firstShown.push_back(logged(f.output, "first frame shown"));
  }
  state.counters["peak_MiB"] = peak;
  state.counters["first_shown_ms_median"] = median(firstShown);
}

// Start-up, the first scene loaded, its frame presented, the exit.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!haveDisplay()) return state.SkipWithError("no X display (run under xvfb-run)");
  const fs::path script = writeScript("window-first.txt", "0 quit\n");
  double peak = 0;
  std::vector<double> firstShown;
  for (auto _ : state) {
    const Finished f = runGlomble({"--window", "1425x900", "--content", "1425x900", "--debug", "--script", script});
    report(state, f, peak);
    firstShown.push_back(logged(f.output, "first frame shown"));
  }
  state.counters["peak_MiB"] = peak;
  state.counters["first_shown_ms_median"] = median(firstShown);
}

// Splash, menu, level 1 won, the win screen and on into level 2: scene changes and the stores they make.
void BM_WindowSession(benchmark::State& state) {
  if (!haveDisplay()) return state.SkipWithError("no X display (run under xvfb-run)");
  const fs::path script =
      writeScript("session.txt", levelOneShot() + "12500 tap 712.5 650\n15000 quit\n");
  double peak = 0, longestWork = 0, longestGap = 0;
  for (auto _ : state) {
    const Finished f = runGlomble({"--window", "1425x900", "--content", "1425x900", "--debug", "--script", script});
    report(state, f, peak);
    longestWork = std::max(longestWork, logged(f.output, "longest"));
    longestGap = std::max(longestGap, logged(f.output, "longest gap"));
  }
  state.counters["peak_MiB"] = peak;
  state.counters["longest_frame_ms"] = longestWork;
  state.counters["longest_gap_ms"] = longestGap;
}

}  // namespace

BENCHMARK(BM_Headless60sGameTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeadlessStartToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
