// The real binary as a player starts it, timed from outside: wall time from the spawn to the exit, and the
// process's peak memory (resident set). Each run has a fresh documents folder, so a first start's stores are
// in it. The window cases need an X display (run under xvfb-run) and are skipped without one; their frame
// figures come from the frame-time log that --debug writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Finished {
  double wallMs = 0;
  double peakMiB = 0;
  int status = -1;
  std::string output;
};

fs::path scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("glomble-process-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

fs::path writeScript(const std::string& name, const std::string& text) {
  const fs::path p = scratch() / name;
  std::ofstream(p) << text;
  return p;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The binary with `args` and a fresh documents folder at the level-1 start the pinned shots use.
Finished runGlomble(std::vector<std::string> args) {
  const fs::path data = scratch() / "data", out = scratch() / "out.txt";
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "resumeLVL.data") << "1";
  std::ofstream(data / "furthestLVL.data") << "1";
  args.insert(args.begin(), {GLOMBLE_BINARY, "--data-dir", data.string(), "--seed", "1", "--today", "2026-03-14"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&io, 1, 2);
  Finished f;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    ::wait4(pid, &f.status, 0, &usage);
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
  }
  f.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&io);
  f.output = readAll(out);
  return f;
}

// A figure of the frame-time log's summary line ("… longest 4.1 ms …"), or -1.
double logged(const std::string& output, const std::string& before) {
  std::smatch m;
  if (std::regex_search(output, m, std::regex(before + " ([0-9.]+) ms"))) return std::stod(m[1]);
  return -1;
}

void report(benchmark::State& state, const Finished& f, double& peak) {
  state.SetIterationTime(f.wallMs / 1000);
  peak = std::max(peak, f.peakMiB);
  if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0) state.SkipWithError(("the run failed: " + f.output).c_str());
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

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
