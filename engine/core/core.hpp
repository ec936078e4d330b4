#pragma once
#include "engine/core/clock.hpp"
#include "engine/core/frame_listeners.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"

namespace engine {

// The clock and what runs on it. One per run; the running one is reachable through core().
struct Core {
  FrameClock clock;
  Timers timers{clock};
  Tweens tweens{clock};
  FrameListeners frames;

  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  double nowMs() const { return clock.nowMs(); }
  // Stops everything one owner started.
  void cancelOwner(OwnerId owner) {
    timers.cancelOwner(owner);
    tweens.cancelOwner(owner);
    frames.removeOwner(owner);
  }
};

Core& core();
bool hasCore();

}  // namespace engine
