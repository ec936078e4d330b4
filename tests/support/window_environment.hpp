#pragma once
#include <cstdlib>
#include <string>

#include "tests/support/shell_quote.hpp"

namespace testing_support {

// What a window run under the tests starts with: a real window (not the tests' own SDL_VIDEODRIVER=dummy), no
// sound device, and under the sanitizers no leak check, which the headless runs make: in a process with X's and
// SDL's threads the leak checker's own tracer now and then crashes at the exit.
inline std::string windowEnvironment() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
         shellQuoted("ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0");
}

}  // namespace testing_support
