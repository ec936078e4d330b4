#pragma once
#include <cstdint>
#include <optional>

// The start of the app: shared modules, stored values with their defaults, keys, filters, music, splash.
namespace startup {

struct Options {
  bool debug = false;                 // modo_debug on (the shipped game keeps it off)
  std::optional<std::uint64_t> seed;  // else the clock's seconds
};

// The whole start sequence; ends by asking for the scene "splash".
void run(const Options& options);

void loadSavedState();
void startGame();
void startAudio();
void logMemory();

}  // namespace startup
