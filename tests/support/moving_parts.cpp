#include "tests/support/moving_parts.hpp"

#include <cmath>

#include "engine/platform/runtime.hpp"

namespace testing_support {

engine::DisplayObject* movingPart(const play::LevelScene& level, const std::string& name) {
  // A wall is drawn under the game's name for walls, never its own.
  if (auto* drawn = level.view().findByName(name).get()) return drawn;
  return level.wall(name).get();
}

PartState partState(const play::LevelScene& level, const std::string& name) {
  auto* part = movingPart(level, name);
  if (!part) {
    // The test fails but goes on, with a state of zeros.
    ADD_FAILURE() << "no moving part " << name;
    return {};
  }
  const engine::Point v = engine::runtime().physics().linearVelocity(part);
  return {part->x, part->y, v.x, v.y};
}

std::vector<PartState> partStates(const play::LevelScene& level, const std::vector<std::string>& names) {
  std::vector<PartState> states;
  for (const auto& name : names) states.push_back(partState(level, name));
  return states;
}

PartState partState(LevelDriver& d, const std::string& name) { return partState(d.level(), name); }

std::vector<PartState> partStates(LevelDriver& d, const std::vector<std::string>& names) {
  return partStates(d.level(), names);
}

int framesSinceShown(LevelDriver& d) {
  // Rounding absorbs the clock's fractions before one is taken off: 600 ms after the entry is 18
  // frames, which gives 17.
  return static_cast<int>(std::lround((d.h().now() - d.enteredAt()) / kFrameMs)) - 1;
}

std::vector<Sample> track(LevelDriver& d, const std::string& name, int frames) {
  std::vector<Sample> samples;
  for (int i = 0; i < frames; ++i) {
    d.frame();
    samples.push_back({framesSinceShown(d), partState(d, name)});
  }
  return samples;
}

std::vector<int> turnFrames(const std::vector<Sample>& samples, bool alongX) {
  std::vector<int> turns;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const double before = alongX ? samples[i - 1].state.vx : samples[i - 1].state.vy;
    const double now = alongX ? samples[i].state.vx : samples[i].state.vy;
    // Both velocities must be other than zero: 50 then -50 is a turn, while 50, 0, -50 gives none.
    if (before * now < 0) turns.push_back(samples[i].frame);
  }
  return turns;
}

std::vector<int> wrapFrames(const std::vector<Sample>& samples) {
  std::vector<int> wraps;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i].state.x < samples[i - 1].state.x) wraps.push_back(samples[i].frame);
  return wraps;
}

}  // namespace testing_support
