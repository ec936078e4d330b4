/*
 * Measures loudness as heard and scales sounds to a wanted level. Samples pass through the shelf
 * and then the high-pass, are squared, and the loudest window gives the result. setLoudness turns
 * the difference from the target into one gain for the whole sound, so its dynamics are kept.
 */
#include "tools/artgen/sound_loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen::synth {
namespace {

// Coefficients are already divided by a0. The order in process matters: z1 needs the old z2, so z2
// is updated last.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K-weighting: a +4 dB shelf above 1.5 kHz, and a high-pass at 38 Hz.
Biquad presenceShelf() {
  // The square root of the shelf's gain: about 1.259, whose square 1.585 is +4 dB.
  const double a = std::pow(10.0, 4.0 / 40.0);
  const double w = 2 * std::numbers::pi * 1500.0 / kSampleRate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;  // Q = 1/√2
  const double c = std::cos(w), s = 2 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * c + s;
  return {a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
          a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - s) / a0};
}

Biquad rumbleCut() {
  const double w = 2 * std::numbers::pi * 38.0 / kSampleRate;
  const double alpha = std::sin(w) / (2 * 0.5), c = std::cos(w), a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

double loudness(const Samples& samples) {
  // No samples means no window to average; the result sits near the floor that silence reaches
  // below.
  if (samples.empty()) return -200;
  Biquad shelf = presenceShelf(), cut = rumbleCut();
  std::vector<double> power(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double k = cut.process(shelf.process(samples[i]));
    power[i] = k * k;
  }
  const std::size_t window = std::min(samples.size(), frameCount(0.4));
  const std::size_t hop = frameCount(0.01);
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < window; ++i) sum += power[i];
  loudest = sum;
  // Slides by adding the sample that enters and dropping the one that leaves, instead of summing
  // afresh. Windows are compared every 10 ms, and the last hop may be shorter.
  for (std::size_t start = 0; start + window < samples.size(); start += hop) {
    for (std::size_t i = start; i < start + hop && i + window < samples.size(); ++i) sum += power[i + window] - power[i];
    loudest = std::max(loudest, sum);
  }
  // The 1e-20 floor keeps the logarithm finite for silence.
  return -0.691 + 10 * std::log10(std::max(loudest / static_cast<double>(window), 1e-20));
}

void setLoudness(Samples& samples, double lufs, double peakCap) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Silence has no gain that could make it louder, and the division below needs a peak above zero.
  if (peak <= 0) return;
  // From -20 to -14 LUFS asks for about 2.0 times, but a peak of 0.6 under a cap of 0.9 allows
  // only 1.5.
  const double gain = std::min(std::pow(10.0, (lufs - loudness(samples)) / 20.0), peakCap / peak);
  for (float& s : samples) s = static_cast<float>(s * gain);
}

}  // namespace artgen::synth
