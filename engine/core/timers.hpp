#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/clock.hpp"

namespace engine {

// A handle that stays harmless after its timer has ended: cancel, pause and resume on it do nothing.
struct TimerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TimerId&) const = default;
};

class Timers {
public:
  explicit Timers(const FrameClock& clock) : clock_(clock) {}

  // fn gets the number of times the timer has fired, counting this one.
  using Callback = std::function<void(int count)>;

  TimerId after(double delayMs, std::function<void()> fn, OwnerId owner = kNoOwner);
  // iterations 0 repeats until cancelled.
  TimerId every(double delayMs, int iterations, Callback fn, OwnerId owner = kNoOwner);

  void cancel(TimerId id);
  void pause(TimerId id);
  void resume(TimerId id);
  void cancelOwner(OwnerId owner);

  bool isPending(TimerId id) const;
  bool isPaused(TimerId id) const;
  std::size_t size() const { return timers_.size(); }

  // Fires every timer due at the clock's time, by due time and then in the order they were made.
  void runDue();

private:
  struct Timer {
    double delayMs;
    double dueMs;
    int iterations;
    int fired = 0;
    bool paused = false;
    double remainingMs = 0;
    OwnerId owner;
    Callback fn;
  };
  const FrameClock& clock_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Timer> timers_;  // id order is creation order
};

}  // namespace engine
