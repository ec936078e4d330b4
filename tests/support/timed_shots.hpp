#pragma once
#include <string>
#include <vector>

#include "engine/platform/script.hpp"
#include "tests/support/level_driver.hpp"

namespace testing_support {

// A pinned shot as frames after the level's entry. A shot file's level is entered in the frame that takes
// the menu's tap, so where things move the same frames after the entry give the same flight, however the
// level was entered (the menu's play button, the win screen's, a test's own change of scene).
struct TimedEvent {
  int frame = 0;  // after the entry's
  engine::ScriptEvent event;
  std::string line;  // as the file writes it, without its time
};
struct TimedShot {
  std::vector<TimedEvent> events;  // after the menu's tap, up to the quit
  int launchFrame = 0;             // of the first touch that ends: the release
  int quitFrame = 0;               // about half a second after the win is asked for
};
TimedShot timedShot(int level);

// The first frame that takes an event of a script at `ms`, and a whole ms that the frame takes.
int frameTaking(double ms);
long long msTakenBy(int frame);

// The shot's events at its own frames after `entryFrame`, as script lines.
std::string shotScriptLines(const TimedShot& shot, int entryFrame);

// The level entered afresh in the driver, and the pinned shot's touches played at their own frames after the
// entry.
Flight replayPinnedShot(LevelDriver& d, int level, double maxFlightMs = 8000);

}  // namespace testing_support
