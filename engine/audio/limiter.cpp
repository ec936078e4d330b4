#include "engine/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int channels, int rate)
    : channels_(std::max(1, channels)),
      releaseCoef_(static_cast<float>(std::exp(-1000.0 / (kReleaseMs * rate)))),
      delay_(static_cast<std::size_t>((kLookAheadFrames + 1) * channels_), 0.0f),
      needs_(kLookAheadFrames + 1, 1.0f) {}

void Limiter::process(float* samples, std::size_t count) {
  const auto width = static_cast<std::size_t>(channels_);
  const std::size_t frames = count / width;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * width;
    float peak = 0;
    for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::abs(frame[c]));
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    // The ring still holds what the frame leaving now asks for, so the gain never lets it past the ceiling:
    // down at once for the loudest frame ahead, up slowly.
    const float ahead = std::min(need, *std::min_element(needs_.begin(), needs_.end()));
    // The oldest frame leaves and the newest takes its slot.
    float* slot = delay_.data() + next_ * width;
    for (std::size_t c = 0; c < width; ++c) std::swap(slot[c], frame[c]);
    needs_[next_] = need;
    next_ = (next_ + 1) % needs_.size();
    gain_ = ahead < gain_ ? ahead : ahead - (ahead - gain_) * releaseCoef_;
    for (std::size_t c = 0; c < width; ++c) frame[c] *= gain_;
  }
}

}  // namespace engine
