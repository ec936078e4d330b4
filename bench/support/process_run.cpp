#include "bench/support/process_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

namespace bench_support {

bool Finished::succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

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

Finished runProgram(std::vector<std::string> args) {
  const fs::path out = scratch() / "out.txt";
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

const StoredValues& levelOneStart() {
  static const StoredValues values{{"resumeLVL.data", "1"}, {"furthestLVL.data", "1"}};
  return values;
}

std::vector<std::string> freshStart(const StoredValues& stored) {
  const fs::path data = scratch() / "data";
  fs::remove_all(data);
  fs::create_directories(data);
  for (const auto& [name, text] : stored) std::ofstream(data / name) << text;
  return {"--data-dir", data.string(), "--seed", "1", "--today", "2026-03-14"};
}

Finished runGlomble(std::vector<std::string> args, const StoredValues& stored) {
  std::vector<std::string> start = freshStart(stored);
  start.insert(start.begin(), GLOMBLE_BINARY);
  args.insert(args.begin(), start.begin(), start.end());
  return runProgram(std::move(args));
}

double logged(const std::string& output, const std::string& before) {
  std::smatch m;
  if (std::regex_search(output, m, std::regex(before + " ([0-9.]+) ms"))) return std::stod(m[1]);
  return -1;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

}  // namespace bench_support
