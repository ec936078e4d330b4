#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's own messages (errors about missing files, unknown scenes...), written with their unprintable bytes
// as \xNN. The game's debug log is separate.
void logInfo(std::string_view message);
void logError(std::string_view message);

// Tests and the headless runner look at what was logged.
const std::vector<std::string>& loggedErrors();
void clearLoggedErrors();
void setLogQuiet(bool quiet);

// Where the game's console output goes (stdout by default); tests capture it.
void consoleWrite(std::string_view text);
void setConsoleSink(std::function<void(std::string_view)> sink);

}  // namespace engine
