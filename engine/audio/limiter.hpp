#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The last stage of the mix: a look-ahead peak limiter on interleaved float frames. Sounds are summed
// without clamping, so loud effects stacked over the music would clip when the mix is turned into the
// device's samples; the limiter turns the whole mix down just before such a peak and lets it back up over
// its release, so no sample reaches the ceiling. Its output lags its input by the look-ahead.
class Limiter {
public:
  static constexpr float kCeiling = 0.944f;  // −0.5 dBFS
  static constexpr int kLookAheadFrames = 64;  // 1.5 ms at 44100 Hz
  static constexpr double kReleaseMs = 120;

  Limiter(int channels, int rate);

  // `count` samples, interleaved, a whole number of frames.
  void process(float* samples, std::size_t count);
  // The gain it applies now: 1 while nothing is too loud.
  float gain() const { return gain_; }

private:
  int channels_;
  float releaseCoef_;
  std::vector<float> delay_;  // kLookAheadFrames + 1 frames, a ring
  std::vector<float> needs_;  // the gain each frame in the ring asks for
  std::size_t next_ = 0;
  float gain_ = 1;
};

}  // namespace engine
