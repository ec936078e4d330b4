// The command line: one argument per line of the input. Every outcome is a run's options, the help, or
// exit 2 with a message; never an exception.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "engine/platform/script.hpp"

namespace {

// Not an assert, which NDEBUG would take out; the abort is what the fuzzer reports as a crash.
void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"glomble"};
  std::string arg;
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      args.push_back(arg);
      arg.clear();
    } else if (c != '\0') {
      arg += c;
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  const app::ParseOutcome out = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!out.options) {
    check(out.exitCode == 0 ||
          (out.exitCode == 2 && !out.message.empty() && out.message.find('\n') == std::string::npos));
    return 0;
  }
  const app::CommandLine& o = *out.options;
  check(o.window.first > 0 && o.window.second > 0 && o.window.first <= 16384 && o.window.second <= 16384);
  // Letterboxed into the window, each side of the content covers a pixel.
  if (o.content)
    check(o.content->first > 0 && o.content->second > 0 &&
          std::min(double(o.window.first) / o.content->first, double(o.window.second) / o.content->second) *
                  std::min(o.content->first, o.content->second) >= 1 - 1e-9);
  if (o.dataDir) check(!o.dataDir->empty());
  if (o.inches) check(std::isfinite(o.inches->first) && o.inches->first > 0 && std::isfinite(o.inches->second));
  if (o.runMs) check(std::isfinite(*o.runMs) && *o.runMs >= 0 && *o.runMs <= engine::kLongestRunMs);
  return 0;
}
