#pragma once
#include <cstdint>

namespace engine {

inline constexpr int kFramesPerSecond = 30;

// Frame n happens at n × 1000/30 ms; multiplying first keeps whole-second frames exact.
constexpr double frameTimeMs(std::int64_t frame) { return static_cast<double>(frame) * 1000.0 / kFramesPerSecond; }

// Due times are compared with a little slack so that 1000 ms lands on frame 30, not 31.
inline constexpr double kTimeEpsilonMs = 1e-6;

class FrameClock {
public:
  std::int64_t frame() const { return frame_; }
  double nowMs() const { return frameTimeMs(frame_); }
  void advance() { ++frame_; }

private:
  std::int64_t frame_ = 0;
};

// Timers, tweens and listeners carry the id of whoever started them, so a scene can stop only its own.
using OwnerId = std::uint64_t;
inline constexpr OwnerId kNoOwner = 0;
OwnerId newOwnerId();

}  // namespace engine
