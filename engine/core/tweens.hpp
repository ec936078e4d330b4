#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/clock.hpp"

namespace engine {

enum class Ease {
  Linear,
  OutExpo,        // v = from + (to − from)(1 − 2^(−10p)), exactly `to` at the end
  InOutQuad,
  ContinuousLoop  // there and back within each run: used for blinking
};

double applyEase(Ease ease, double progress);

// One numeric property: how to read its value when the tween starts, and how to write it.
struct TweenProperty {
  std::function<double()> get;
  std::function<void(double)> set;
  double to = 0;
};

struct TweenOptions {
  double timeMs = 500;
  double delayMs = 0;
  Ease ease = Ease::Linear;
  int iterations = 1;                    // 0 runs again and again until cancelled
  std::function<void()> onComplete;      // after the last write of the last run
  OwnerId owner = kNoOwner;
  std::uintptr_t target = 0;             // what is tweened, for cancel-by-target
  std::function<bool()> alive;           // a target that is gone ends its tweens without completion
};

struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TweenId&) const = default;
};

class Tweens {
public:
  explicit Tweens(const FrameClock& clock) : clock_(clock) {}

  TweenId start(std::vector<TweenProperty> props, TweenOptions options);

  void cancel(TweenId id);
  void cancelOwner(OwnerId owner);
  void cancelTarget(std::uintptr_t target);
  void cancelAll();
  void pause(TweenId id);
  void resume(TweenId id);

  bool isRunning(TweenId id) const { return tweens_.contains(id.value); }
  std::size_t size() const { return tweens_.size(); }

  // Writes every running tween's value for the clock's time, in the order the tweens were started.
  void step();

private:
  struct Running {
    std::vector<TweenProperty> props;
    std::vector<double> from;
    TweenOptions options;
    double startMs;  // when the first run begins (after the delay)
    bool started = false;
    bool paused = false;
    double pausedAtMs = 0;
    int run = 0;
  };
  const FrameClock& clock_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Running> tweens_;
};

}  // namespace engine
