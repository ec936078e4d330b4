/*
 * Keeps timers in a map by id and fires the due ones when runDue() is called, reading the time
 * from the shared clock. A one-shot timer is a repeating one with a single iteration. Cancelling
 * erases the entry, so a handle to an ended timer finds nothing.
 */
#include "engine/core/timers.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

TimerId Timers::after(double delayMs, std::function<void()> fn, OwnerId owner) {
  return every(delayMs, 1, [f = std::move(fn)](int) { f(); }, owner);
}

TimerId Timers::every(double delayMs, int iterations, Callback fn, OwnerId owner) {
  const std::uint64_t id = nextId_++;
  const double delay = std::max(0.0, delayMs);
  // A negative delay counts as 0, and a negative iteration count becomes 0, which means no limit.
  timers_.emplace(id, Timer{delay, clock_.nowMs() + delay, std::max(0, iterations), 0, false, 0, owner, std::move(fn)});
  return TimerId{id};
}

void Timers::cancel(TimerId id) { timers_.erase(id.value); }

void Timers::pause(TimerId id) {
  auto it = timers_.find(id.value);
  if (it == timers_.end() || it->second.paused) return;
  it->second.paused = true;
  // Due at 500 and paused at 300 leaves 200; resumed at 1000, the timer is due at 1200.
  it->second.remainingMs = std::max(0.0, it->second.dueMs - clock_.nowMs());
}

void Timers::resume(TimerId id) {
  auto it = timers_.find(id.value);
  if (it == timers_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.dueMs = clock_.nowMs() + it->second.remainingMs;
}

void Timers::cancelOwner(OwnerId owner) {
  std::erase_if(timers_, [owner](const auto& entry) { return entry.second.owner == owner; });
}


bool Timers::isPending(TimerId id) const { return timers_.contains(id.value); }

bool Timers::isPaused(TimerId id) const {
  auto it = timers_.find(id.value);
  return it != timers_.end() && it->second.paused;
}

void Timers::runDue() {
  const double now = clock_.nowMs() + kTimeEpsilonMs;
  // Collected before anything fires, so a timer made by a callback waits for the next call.
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& [id, t] : timers_)
    if (!t.paused && t.dueMs <= now) due.emplace_back(t.dueMs, id);
  std::stable_sort(due.begin(), due.end());
  for (const auto& [dueMs, id] : due) {
    auto it = timers_.find(id);
    // A callback may have cancelled or paused a timer that was due in this same frame.
    if (it == timers_.end() || it->second.paused || it->second.dueMs > now) continue;
    Timer& t = it->second;
    const int count = ++t.fired;
    const bool last = t.iterations != 0 && count >= t.iterations;
    // The callback runs from a local function object, because it may cancel its own timer and so
    // destroy the stored one.
    Callback fn = last ? std::move(t.fn) : t.fn;
    // Adding to the old due time keeps the pace: a 100 ms timer due at 100 but fired at 116 is
    // next due at 200. A zero delay repeats one frame later.
    if (last)
      timers_.erase(it);
    else
      t.dueMs += t.delayMs > 0 ? t.delayMs : 1000.0 / kFramesPerSecond;
    fn(count);
  }
}

}  // namespace engine
