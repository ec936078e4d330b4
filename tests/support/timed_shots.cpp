/*
 * Converts a shot script's times into frames counted from the menu's tap, and back into times or
 * live touches for another entry into the level. Parsing a shot keeps both the event and its text,
 * so it can be written out as a script or played through the driver. Both ways add the stored
 * frame to the frame or time of the new entry, which keeps the spacing of the shot.
 */
#include "tests/support/timed_shots.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/clock.hpp"
#include "tests/support/shots.hpp"

namespace testing_support {

// The rounded-up estimate is only a start: the loops move it until it is the first frame whose
// time, with the clock's tolerance, reaches ms. At 30 frames a second, 110 ms starts from 4.
int frameTaking(double ms) {
  int frame = static_cast<int>(std::ceil(ms * engine::kFramesPerSecond / 1000));
  while (frame > 0 && engine::frameTimeMs(frame - 1) + engine::kTimeEpsilonMs >= ms) --frame;
  while (engine::frameTimeMs(frame) + engine::kTimeEpsilonMs < ms) ++frame;
  return frame;
}

long long msTakenBy(int frame) {
  // Rounding down keeps the whole ms from falling after the frame; the tolerance saves a time just
  // short of a whole ms from losing one.
  return static_cast<long long>(std::floor(engine::frameTimeMs(frame) + engine::kTimeEpsilonMs));
}

TimedShot timedShot(int level) {
  const std::string text = readFile(shotFile(level));
  const engine::ScriptParse script = engine::parseScript(text);
  EXPECT_EQ(script.error, "") << "level " << level;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  using Kind = engine::ScriptEvent::Kind;
  std::optional<int> tap;
  TimedShot shot;
  for (const auto& e : script.events) {
    // Everything up to and including the first tap is left out, since that tap is frame 0.
    if (!tap) {
      if (e.kind == Kind::Tap) tap = frameTaking(e.ms);
      continue;
    }
    const int after = frameTaking(e.ms) - *tap;
    if (e.kind == Kind::Quit) {
      shot.quitFrame = after;
      break;
    }
    // Script lines are counted from 1, the vector from 0.
    const std::string& line = lines.at(e.line - 1);
    // Cuts the time and the blanks after it, so that another time can be put in front.
    shot.events.push_back({after, e, line.substr(line.find_first_not_of(" \t", line.find_first_of(" \t")))});
    // A launch frame of 0 means no release yet, so later releases don't replace the first.
    if (e.kind == Kind::Touch && e.touchPhase == engine::TouchPhase::Ended && shot.launchFrame == 0)
      shot.launchFrame = after;
  }
  EXPECT_TRUE(tap && shot.launchFrame > 0 && shot.quitFrame > shot.launchFrame)
      << "the shot of level " << level << " lacks its tap, its release or its quit";
  return shot;
}

std::string shotScriptLines(const TimedShot& shot, int entryFrame) {
  std::ostringstream s;
  for (const TimedEvent& e : shot.events) s << msTakenBy(entryFrame + e.frame) << ' ' << e.line << '\n';
  return s.str();
}

Flight replayPinnedShot(LevelDriver& d, int level, double maxFlightMs) {
  const TimedShot shot = timedShot(level);
  // The restart must come before the due times are worked out, as it sets a new entry time.
  d.restart();
  auto& h = d.h();
  for (const TimedEvent& e : shot.events) {
    // The driver's entry is the frame of the change of scene; each touch goes in before its frame runs.
    const double due = d.enteredAt() + e.frame * kFrameMs;
    // Time can't be turned back: after 18 settling frames, an event due at frame 10 would be
    // played late, so it fails the test.
    EXPECT_LE(h.now(), due + kTolerance) << "level " << level << ": an event of the shot comes before the driver has let the level settle";
    h.runUntil(due);
    using Kind = engine::ScriptEvent::Kind;
    if (e.event.kind == Kind::Touch) h.touch(e.event.touchPhase, e.event.x, e.event.y, e.event.id);
    if (e.event.kind == Kind::Tap) h.tap(e.event.x, e.event.y);
  }
  return d.fly(maxFlightMs);
}

}  // namespace testing_support
