#include "engine/core/log.hpp"

#include <cstdio>

#include "engine/core/printable.hpp"

namespace engine {
namespace {
std::vector<std::string> g_errors;
bool g_quiet = false;
std::function<void(std::string_view)> g_console;
}  // namespace

// A message may echo a file name or a script's text: it is shown whole, on one line, whatever its bytes.
void logInfo(std::string_view message) {
  if (!g_quiet) std::fprintf(stderr, "[engine] %s\n", printable(message).c_str());
}

void logError(std::string_view message) {
  g_errors.emplace_back(message);
  if (!g_quiet) std::fprintf(stderr, "[engine] error: %s\n", printable(message).c_str());
}

const std::vector<std::string>& loggedErrors() { return g_errors; }
void clearLoggedErrors() { g_errors.clear(); }
void setLogQuiet(bool quiet) { g_quiet = quiet; }

void consoleWrite(std::string_view text) {
  if (g_console) {
    g_console(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// An empty function brings stdout back.
void setConsoleSink(std::function<void(std::string_view)> sink) { g_console = std::move(sink); }

}  // namespace engine
