#include "tests/support/timed_shots.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/clock.hpp"
#include "engine/platform/script.hpp"
#include "tests/support/shots.hpp"

namespace testing_support {

int frameTaking(double ms) {
  int frame = static_cast<int>(std::ceil(ms * engine::kFramesPerSecond / 1000));
  while (frame > 0 && engine::frameTimeMs(frame - 1) + engine::kTimeEpsilonMs >= ms) --frame;
  while (engine::frameTimeMs(frame) + engine::kTimeEpsilonMs < ms) ++frame;
  return frame;
}

long long msTakenBy(int frame) {
  return static_cast<long long>(std::floor(engine::frameTimeMs(frame) + engine::kTimeEpsilonMs));
}

TimedShot timedShot(int level) {
  const engine::ScriptParse script = engine::parseScript(readFile(shotFile(level)));
  EXPECT_EQ(script.error, "") << "level " << level;
  std::optional<int> tap;
  TimedShot shot;
  for (const auto& e : script.events) {
    using Kind = engine::ScriptEvent::Kind;
    if (e.kind == Kind::Tap && !tap) tap = frameTaking(e.ms);
    if (!tap) continue;
    const int after = frameTaking(e.ms) - *tap;
    if (e.kind == Kind::Quit) shot.quitFrame = after;
    if (e.kind != Kind::Touch) continue;
    switch (e.touchPhase) {
      case engine::TouchPhase::Began:
        shot.began = {e.x, e.y};
        shot.beganFrame = after;
        break;
      case engine::TouchPhase::Moved: shot.movedFrame = after; break;
      default:
        shot.pull = {e.x - shot.began.x, e.y - shot.began.y};
        shot.endedFrame = after;
        break;
    }
  }
  EXPECT_TRUE(tap && shot.endedFrame > 0 && shot.quitFrame > shot.endedFrame)
      << "the shot of level " << level << " lacks its tap, touches or quit";
  return shot;
}

std::string shotScriptLines(const TimedShot& shot, int entryFrame) {
  const engine::Point to{shot.began.x + shot.pull.dx, shot.began.y + shot.pull.dy};
  std::ostringstream s;
  s.precision(10);
  s << msTakenBy(entryFrame + shot.beganFrame) << " touch began " << shot.began.x << ' ' << shot.began.y << '\n'
    << msTakenBy(entryFrame + shot.movedFrame) << " touch moved " << to.x << ' ' << to.y << '\n'
    << msTakenBy(entryFrame + shot.endedFrame) << " touch ended " << to.x << ' ' << to.y << '\n';
  return s.str();
}

Flight replayPinnedShot(LevelDriver& d, int level, double maxFlightMs) {
  const TimedShot shot = timedShot(level);
  d.restart();
  auto& h = d.h();
  // The driver's entry is the frame of the change of scene; each touch goes in before its frame runs.
  auto before = [&](int frame) { h.runUntil(d.enteredAt() + frame * kFrameMs); };
  const engine::Point to{shot.began.x + shot.pull.dx, shot.began.y + shot.pull.dy};
  EXPECT_GE(h.now(), d.enteredAt()) << "level " << level;
  EXPECT_LE(h.now(), d.enteredAt() + shot.beganFrame * kFrameMs + kTolerance)
      << "the shot of level " << level << " begins before the driver has let the level settle";
  before(shot.beganFrame);
  h.touch(engine::TouchPhase::Began, shot.began.x, shot.began.y);
  before(shot.movedFrame);
  h.touch(engine::TouchPhase::Moved, to.x, to.y);
  before(shot.endedFrame);
  h.touch(engine::TouchPhase::Ended, to.x, to.y);
  return d.fly(maxFlightMs);
}

}  // namespace testing_support
