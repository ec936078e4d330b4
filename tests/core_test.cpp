/*
 * Checks the clock, timers, tweens and frame listeners of an engine core by stepping it by hand,
 * without waiting in real time. A typical test builds its own Core, schedules work on it and lets
 * a helper play whole frames up to a given moment. Frames are a thirtieth of a second apart, so
 * expected values are worked out from frame numbers: frame 3 is at 100 ms, frame 15 at 500 ms.
 * Within a frame timers go first, then tweens, then listeners, so a listener sees the values that
 * tweens wrote in the same frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.hpp"

using engine::Core;
using engine::frameTimeMs;

namespace {

// Runs the timer and tween steps frame by frame up to (and including) the frame at `ms`.
void runThrough(Core& c, double ms) {
  // The clock advances last, so on return it stands on the first frame after `ms`, whose steps
  // have not run yet: after a call with 500 the time is 533.3. The next call then neither repeats
  // nor skips a frame. The epsilon keeps in a frame whose computed time lands a hair above `ms`.
  while (c.nowMs() <= ms + engine::kTimeEpsilonMs) {
    c.timers.runDue();
    c.tweens.step();
    c.frames.run();
    c.clock.advance();
  }
}

// Collects the times at which a callback ran. The recorder holds the log's address and a reference
// to the core, so both must stay in place as long as the timer can fire.
struct FireLog {
  std::vector<double> at;
  auto recorder(Core& c) {
    return [this, &c] { at.push_back(c.nowMs()); };
  }
};

TEST(FrameClock, FrameTimesAreWholeAtWholeSeconds) {
  EXPECT_DOUBLE_EQ(frameTimeMs(30), 1000.0);
  EXPECT_DOUBLE_EQ(frameTimeMs(3), 100.0);
  EXPECT_NEAR(frameTimeMs(1), 33.333, 0.001);
}

TEST(Timers, OneShotFiresOnTheFrameAtItsDueTime) {
  Core c;
  FireLog log;
  c.timers.after(1000, log.recorder(c));
  runThrough(c, 2000);
  ASSERT_EQ(log.at.size(), 1u);
  EXPECT_DOUBLE_EQ(log.at[0], 1000.0);
}

TEST(Timers, RepeatingTimerFiresItsCountWithoutDrift) {
  Core c;
  std::vector<std::pair<double, int>> fired;
  // The callback is told which run it is, counted from 1. The runs fall on frames 3, 6 and 9, and
  // nothing more comes in the remaining 700 ms.
  c.timers.every(100, 3, [&](int n) { fired.emplace_back(c.nowMs(), n); });
  runThrough(c, 1000);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_DOUBLE_EQ(fired[0].first, 100.0);
  EXPECT_DOUBLE_EQ(fired[2].first, 300.0);
  EXPECT_EQ(fired[2].second, 3);
}

TEST(Timers, ForeverUntilCancelledFromItsOwnCallback) {
  Core c;
  int count = 0;
  engine::TimerId id;
  // The id is captured by reference because it is only assigned once every() returns, before the
  // first run. A count of 0 sets no limit: ten seconds would give ten runs if the fourth did not
  // cancel.
  id = c.timers.every(1000, 0, [&](int n) {
    ++count;
    if (n == 4) c.timers.cancel(id);
  });
  runThrough(c, 10000);
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(c.timers.isPending(id));
}

TEST(Timers, CancelInsideACallbackStopsATimerDueInTheSameFrame) {
  Core c;
  bool secondFired = false;
  engine::TimerId second;
  // Both timers are due on frame 15 and this one was created first, so it runs first and the other
  // must be dropped although it is already due.
  c.timers.after(500, [&] { c.timers.cancel(second); });
  second = c.timers.after(500, [&] { secondFired = true; });
  runThrough(c, 1000);
  EXPECT_FALSE(secondFired);
}

TEST(Timers, DueTimeThenCreationOrder) {
  Core c;
  std::string order;
  c.timers.after(200, [&] { order += "late "; });
  c.timers.after(100, [&] { order += "a "; });
  c.timers.after(100, [&] { order += "b "; });
  // All three are due by the same frame when the clock jumps.
  for (int i = 0; i < 7; ++i) c.clock.advance();
  c.timers.runDue();
  EXPECT_EQ(order, "a b late ");
}

TEST(Timers, PauseHoldsTheRemainingTime) {
  Core c;
  FireLog log;
  auto id = c.timers.after(1000, log.recorder(c));
  runThrough(c, 500);  // next frame is after 500
  // The clock is at 533.3 here, leaving 466.7 ms to wait. Resumed at 833.3, the timer is due at
  // 1300, which is frame 39.
  c.timers.pause(id);
  EXPECT_TRUE(c.timers.isPaused(id));
  runThrough(c, 800);
  c.timers.resume(id);
  runThrough(c, 3000);
  ASSERT_EQ(log.at.size(), 1u);
  // Paused from the frame after 500 ms to the frame after 800 ms: 300 ms later than planned.
  EXPECT_NEAR(log.at[0], 1300.0, 1000.0 / 30 + 1e-6);
}

TEST(Timers, CancellingUnsetOrFinishedTimersDoesNothing) {
  Core c;
  // Fires on frame 1 at 33.3 ms, the first frame past its due time, so the id is stale for the
  // calls below.
  auto id = c.timers.after(10, [] {});
  runThrough(c, 100);
  c.timers.cancel(id);
  c.timers.pause(id);
  c.timers.resume(id);
  c.timers.cancel(engine::TimerId{});
  EXPECT_EQ(c.timers.size(), 0u);
}

TEST(Timers, CancelOwnerLeavesOthersRunning) {
  Core c;
  const auto mine = engine::newOwnerId(), theirs = engine::newOwnerId();
  int mineFired = 0, theirsFired = 0;
  c.timers.after(100, [&] { ++mineFired; }, mine);
  c.timers.after(100, [&] { ++theirsFired; }, theirs);
  // Goes through the core rather than its timers; the timer of the other owner shares the due time
  // and must still fire.
  c.cancelOwner(mine);
  runThrough(c, 200);
  EXPECT_EQ(mineFired, 0);
  EXPECT_EQ(theirsFired, 1);
}

struct Record {
  double score = 0;
};

// Tweens the score through a getter and a setter that refer to `r`, so the record must outlive the
// tween. The options come by value, which lets a test start several tweens from one set.
engine::TweenId tweenRecord(Core& c, Record& r, double to, engine::TweenOptions o) {
  return c.tweens.start({{[&r] { return r.score; }, [&r](double v) { r.score = v; }, to}}, std::move(o));
}

TEST(Tweens, OutExpoFollowsItsCurveAndEndsExactly) {
  Core c;
  Record r;
  std::vector<double> seen;
  int completions = 0;
  engine::TweenOptions o;
  o.timeMs = 1000;
  o.ease = engine::Ease::OutExpo;
  o.onComplete = [&] { ++completions; };
  tweenRecord(c, r, 1000, o);
  c.frames.add([&] { seen.push_back(r.score); });
  runThrough(c, 1100);
  // seen[n] is the value written at frame n.
  EXPECT_DOUBLE_EQ(seen[0], 0.0);
  EXPECT_NEAR(seen[3], 500.0, 1e-9);  // a tenth of the time: half the way
  // Halfway through, the curve gives 1 - 2^(-10 * 0.5), so the score is 968.75. It only nears 1 by
  // itself, hence the exact check at frame 30.
  EXPECT_NEAR(seen[15], 1000 * (1 - std::pow(2.0, -5.0)), 1e-9);
  EXPECT_DOUBLE_EQ(seen[30], 1000.0);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(completions, 1);
}

TEST(Tweens, LinearWithDelayStartsFromTheValueAtItsStart) {
  Core c;
  Record r;
  engine::TweenOptions o;
  o.timeMs = 300;
  o.delayMs = 300;
  tweenRecord(c, r, 100, o);
  runThrough(c, 200);
  // The tween begins at 300 ms and must read its start value then, not when it was created. At
  // frame 13, 433.3 ms, it has gone 133.3 / 300 of the way from 40 to 100, about 66.7.
  r.score = 40;  // changed before the tween begins
  runThrough(c, 450);  // the last frame run is frame 13
  EXPECT_NEAR(r.score, 40 + 60 * ((frameTimeMs(13) - 300) / 300.0), 1e-9);
  runThrough(c, 700);
  EXPECT_DOUBLE_EQ(r.score, 100);
}

TEST(Tweens, CancelOneOwnerOrAll) {
  Core c;
  Record a, b, d;
  const auto sceneA = engine::newOwnerId();
  engine::TweenOptions oa;
  oa.timeMs = 1000;
  oa.owner = sceneA;
  engine::TweenOptions ob;
  ob.timeMs = 1000;
  tweenRecord(c, a, 100, oa);
  auto idB = tweenRecord(c, b, 100, ob);
  tweenRecord(c, d, 100, ob);
  runThrough(c, 100);
  c.tweens.cancelOwner(sceneA);
  c.tweens.cancel(idB);
  const double aStopped = a.score, bStopped = b.score;
  runThrough(c, 1500);
  EXPECT_DOUBLE_EQ(a.score, aStopped);
  EXPECT_DOUBLE_EQ(b.score, bStopped);
  EXPECT_DOUBLE_EQ(d.score, 100);
  // Started after the others have ended, so that there is a tween left for cancelAll to remove;
  // the size must drop without another step.
  tweenRecord(c, d, 0, ob);
  c.tweens.cancelAll();
  EXPECT_EQ(c.tweens.size(), 0u);
}

TEST(Tweens, CancelledTweenDoesNotComplete) {
  Core c;
  Record r;
  bool completed = false;
  engine::TweenOptions o;
  o.timeMs = 500;
  o.onComplete = [&] { completed = true; };
  auto id = tweenRecord(c, r, 1, o);
  runThrough(c, 200);
  c.tweens.cancel(id);
  runThrough(c, 1000);
  EXPECT_FALSE(completed);
}

TEST(Tweens, TheLaterOfTwoTweensOnOnePropertyWins) {
  Core c;
  Record r;
  engine::TweenOptions o;
  o.timeMs = 500;
  // Both tweens end at 500 ms, so the final score shows whose value stays.
  tweenRecord(c, r, 10, o);
  tweenRecord(c, r, 20, o);
  runThrough(c, 600);
  EXPECT_DOUBLE_EQ(r.score, 20);
}

TEST(Tweens, PauseShiftsTheEnd) {
  Core c;
  Record r;
  double completedAt = -1;
  engine::TweenOptions o;
  o.timeMs = 1000;
  o.onComplete = [&] { completedAt = c.nowMs(); };
  auto id = tweenRecord(c, r, 1, o);
  runThrough(c, 300);
  // Paused at 333.3 ms and resumed at 633.3, which moves the end from 1000 to 1300. Resuming must
  // not write the score by itself; the check comes before the next step.
  c.tweens.pause(id);
  runThrough(c, 600);
  const double held = r.score;
  c.tweens.resume(id);
  EXPECT_DOUBLE_EQ(r.score, held);
  runThrough(c, 2000);
  EXPECT_NEAR(completedAt, 1300, 1000.0 / 30 + 1e-6);
}

TEST(Tweens, ATargetThatIsGoneEndsItsTweensSilently) {
  Core c;
  Record r;
  bool alive = true, completed = false;
  engine::TweenOptions o;
  o.timeMs = 500;
  o.alive = [&] { return alive; };
  o.onComplete = [&] { completed = true; };
  tweenRecord(c, r, 1, o);
  runThrough(c, 100);
  // The tween is less than halfway here. It must leave the list without a completion, even though
  // the run goes well past its planned end.
  alive = false;
  runThrough(c, 1000);
  EXPECT_FALSE(completed);
  EXPECT_EQ(c.tweens.size(), 0u);
}

TEST(Tweens, ContinuousLoopGoesThereAndBackEveryRun) {
  Core c;
  Record r{1};
  engine::TweenOptions o;
  o.timeMs = 1500;
  o.ease = engine::Ease::ContinuousLoop;
  // Without a limit on runs the tween is still listed after two of them. One run is 45 frames; the
  // turn at 750 ms falls between frames 22 and 23, so at frame 22 the score is down to about
  // 0.022.
  o.iterations = 0;
  tweenRecord(c, r, 0, o);
  std::vector<double> seen;
  c.frames.add([&] { seen.push_back(r.score); });
  runThrough(c, 3100);
  EXPECT_NEAR(seen[0], 1, 1e-9);
  EXPECT_NEAR(seen[22], 1 - 2 * (frameTimeMs(22) / 1500), 1e-9);  // going out
  EXPECT_NEAR(seen[45], 1, 1e-9);                                   // back at the end of the run
  EXPECT_NEAR(seen[90], 1, 1e-9);
  EXPECT_EQ(c.tweens.size(), 1u);
}

TEST(FrameListeners, AddAndRemoveFromInsideAHandler) {
  Core c;
  std::string calls;
  // Declared ahead of the handlers, which capture them by reference and use them only once both
  // are set.
  engine::ListenerId self, other;
  self = c.frames.add([&] {
    calls += "s";
    c.frames.remove(self);
    c.frames.remove(other);
    c.frames.add([&] { calls += "n"; });
  });
  other = c.frames.add([&] { calls += "o"; });
  c.frames.run();
  c.frames.run();
  c.frames.run();
  // The removed one is not called even in the frame it was removed; the new one starts next frame.
  EXPECT_EQ(calls, "snn");
}

}  // namespace
