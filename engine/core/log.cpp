/*
 * Writes engine messages to stderr and the game's console text to stdout or an installed sink, and
 * keeps the errors in memory.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {
namespace {
std::vector<std::string> g_errors;
bool g_quiet = false;
std::function<void(std::string_view)> g_console;
}  // namespace

void logInfo(std::string_view message) {
  // A string_view need not end in a null byte, so its length is passed along.
  if (!g_quiet) std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(message.size()), message.data());
}

// Quiet mode silences only the printing; the error is still recorded, and the list grows until
// clearLoggedErrors().
void logError(std::string_view message) {
  g_errors.emplace_back(message);
  if (!g_quiet) std::fprintf(stderr, "[engine] error: %.*s\n", static_cast<int>(message.size()), message.data());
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
