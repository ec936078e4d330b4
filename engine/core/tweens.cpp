/*
 * Moves numeric properties towards their targets over time. start() only stores a tween; step()
 * then works out each one's progress from the shared clock, eases it and writes the values through
 * the setters. A tween leaves the map when its last run ends, when it is cancelled or when its
 * alive check fails, and onComplete is called only in the first case.
 */
#include "engine/core/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

double applyEase(Ease ease, double p) {
  p = std::clamp(p, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear:
      return p;
    // At p = 1 the formula alone gives about 0.999, so the end is returned exactly.
    case Ease::OutExpo:
      return p >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * p);
    case Ease::InOutQuad:
      return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    // Reaches 1 half-way and is back at 0 at the end, so a finished run rests on the starting
    // value.
    case Ease::ContinuousLoop:
      return p < 0.5 ? 2 * p : 2 - 2 * p;
  }
  return p;
}

TweenId Tweens::start(std::vector<TweenProperty> props, TweenOptions options) {
  const std::uint64_t id = nextId_++;
  const double startMs = clock_.nowMs() + std::max(0.0, options.delayMs);
  tweens_.emplace(id, Running{std::move(props), {}, std::move(options), startMs});
  return TweenId{id};
}

void Tweens::cancel(TweenId id) { tweens_.erase(id.value); }

void Tweens::cancelOwner(OwnerId owner) {
  std::erase_if(tweens_, [owner](const auto& e) { return e.second.options.owner == owner; });
}

void Tweens::cancelTarget(std::uintptr_t target) {
  std::erase_if(tweens_, [target](const auto& e) { return e.second.options.target == target; });
}

void Tweens::cancelAll() { tweens_.clear(); }

void Tweens::pause(TweenId id) {
  auto it = tweens_.find(id.value);
  if (it == tweens_.end() || it->second.paused) return;
  it->second.paused = true;
  it->second.pausedAtMs = clock_.nowMs();
}

void Tweens::resume(TweenId id) {
  auto it = tweens_.find(id.value);
  if (it == tweens_.end() || !it->second.paused) return;
  it->second.paused = false;
  // Shifts the start by the length of the pause: started at 100, paused at 300 and resumed at
  // 1000, it now starts at 800 and still has 200 ms behind it.
  it->second.startMs += clock_.nowMs() - it->second.pausedAtMs;
}

void Tweens::step() {
  const double now = clock_.nowMs();
  // Callbacks may change the map, so the walk uses a copy of the ids; a tween started by a
  // callback is first stepped in the next call.
  std::vector<std::uint64_t> ids;
  ids.reserve(tweens_.size());
  for (const auto& [id, t] : tweens_) ids.push_back(id);

  for (std::uint64_t id : ids) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) continue;  // cancelled by an earlier tween's completion
    Running& t = it->second;
    if (t.paused || now + kTimeEpsilonMs < t.startMs) continue;
    if (t.options.alive && !t.options.alive()) {
      tweens_.erase(it);
      continue;
    }
    // The starting values are read once, after the delay, and kept for later runs, so each repeat
    // begins from the same place.
    if (!t.started) {
      t.started = true;
      t.from.clear();
      for (auto& p : t.props) t.from.push_back(p.get ? p.get() : 0.0);
    }
    const double time = t.options.timeMs;
    double progress = time <= 0 ? 1.0 : (now - t.startMs) / time;
    // Rounding must not leave a run a hair short of its end and cost it another frame.
    if (progress > 1.0 - 1e-9) progress = 1.0;
    const double eased = applyEase(t.options.ease, progress);
    for (std::size_t i = 0; i < t.props.size(); ++i)
      if (t.props[i].set) t.props[i].set(t.from[i] + (t.props[i].to - t.from[i]) * eased);
    if (progress < 1.0) continue;

    it = tweens_.find(id);  // a setter may have cancelled it
    if (it == tweens_.end()) continue;
    Running& done = it->second;
    ++done.run;
    if (done.options.iterations == 0 || done.run < done.options.iterations) {
      // The next run starts where this one should have ended: with 500 ms runs from 0, a step at
      // 510 sets the start to 500. The one-frame minimum keeps a zero-length tween moving forward.
      done.startMs += std::max(time, 1000.0 / kFramesPerSecond);
      continue;
    }
    // Taken out before the erase, so the tween has already ended when its completion handler runs.
    auto onComplete = std::move(done.options.onComplete);
    tweens_.erase(it);
    if (onComplete) onComplete();
  }
}

}  // namespace engine
