// What a value store costs the frame that asks for it: the call alone (the writer puts it on disk off the
// frame), against the call and its way to the disk (temporary file, fsync, rename, fsync of the folder),
// which is what a store cost the frame when it waited for the disk. A purchase stores three values as one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/documents.hpp"

namespace {

constexpr int kStoresBetweenFlushes = 8;

std::filesystem::path folder() {
  return std::filesystem::temp_directory_path() / ("glomble-store-bench-" + std::to_string(::getpid()));
}

engine::DocumentUnit unit(int size, long long n) {
  const char* names[] = {"karmaPoints.data", "lives.data", "resumeLVL.data"};
  engine::DocumentUnit u;
  for (int i = 0; i < size; ++i) u.push_back({names[i], std::to_string(n + i)});
  return u;
}

void store(benchmark::State& state, bool untilOnDisk) {
  const int values = static_cast<int>(state.range(0));
  {
    engine::Documents docs(folder());
    docs.write(unit(values, 0));
    docs.flush();
    long long n = 0;
    for (auto _ : state) {
      docs.write(unit(values, ++n));
      if (untilOnDisk) {
        docs.flush();
      } else if (n % kStoresBetweenFlushes == 0) {
        // The writer catches up outside the measured time, so the queue stays as short as in play.
        state.PauseTiming();
        docs.flush();
        state.ResumeTiming();
      }
    }
  }
  std::filesystem::remove_all(folder());
}

void storeReturns(benchmark::State& state) { store(state, false); }
void storeReachesTheDisk(benchmark::State& state) { store(state, true); }

}  // namespace

BENCHMARK(storeReturns)->Arg(1)->Arg(3)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeReachesTheDisk)->Arg(1)->Arg(3)->Iterations(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
