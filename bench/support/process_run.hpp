#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// A program run from outside to its exit: wall time from the spawn, the peak resident set, how it ended and what
// it wrote (standard output and error together).
struct Finished {
  double wallMs = 0;
  double peakMiB = 0;
  int status = -1;
  std::string output;

  bool succeeded() const;
};

// A scratch folder of this process's own, made at the first call.
std::filesystem::path scratch();
std::filesystem::path writeScript(const std::string& name, const std::string& text);
std::string readAll(const std::filesystem::path& p);

Finished runProgram(std::vector<std::string> argv);

using StoredValues = std::map<std::string, std::string>;  // a file's name to its text
// The level-1 start the pinned shots use.
const StoredValues& levelOneStart();

// The options that start the game as the runs here do: a fresh documents folder holding `stored`, seed 1, a fixed
// day. A second call empties the folder of the first.
std::vector<std::string> freshStart(const StoredValues& stored);

// The game's binary with the fresh start and `args`.
Finished runGlomble(std::vector<std::string> args, const StoredValues& stored = levelOneStart());

// A figure of a log line ("… longest 4.1 ms …" for "longest"), or -1.
double logged(const std::string& output, const std::string& before);
double median(std::vector<double> v);
bool haveDisplay();

}  // namespace bench_support
