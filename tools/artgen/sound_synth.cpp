#include "tools/artgen/sound_synth.hpp"

#include <algorithm>
#include <cmath>

namespace artgen::synth {

std::size_t frameCount(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double timeOf(std::size_t frame) { return static_cast<double>(frame) / kSampleRate; }

double midiHz(double pitch) { return 440.0 * std::exp2((pitch - 69.0) / 12.0); }

namespace {

// Smooths the jump of a saw or square edge over one sample on either side.
double polyBlep(double phase, double dt) {
  // dt is the phase step per sample. The correction climbs from -1 to 0 just after the wrap, and
  // from 0 towards 1 just before it.
  if (phase < dt) {
    const double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::next(double hz) {
  const double dt = std::clamp(hz / kSampleRate, 1e-9, 0.5);
  double value = 0.0;
  switch (wave_) {
    case Wave::sine:
      value = std::sin(kTwoPi * phase_);
      break;
    case Wave::triangle:
      value = 4.0 * std::abs(phase_ - 0.5) - 1.0;
      break;
    case Wave::saw:
      value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::square: {
      // Phase measured from the falling edge; the added 1 keeps it from going negative. With duty
      // 0.25 and phase 0.3 it is 0.05.
      const double falling = std::fmod(phase_ + 1.0 - duty_, 1.0);
      value = (phase_ < duty_ ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(falling, dt);
      break;
    }
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return value;
}

double Noise::uniform() {
  // Xorshift would stay at zero from a zero state, which the constructor rules out.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_ >> 8) / 16777216.0;
}

double Noise::next() { return 2.0 * uniform() - 1.0; }

void Filter::tune(double cutoffHz, double q) {
  // The tangent grows without bound towards half the sample rate, so the cutoff stops short of it.
  const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Filter::Out Filter::process(double in) {
  const double v3 = in - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {.low = v2, .band = v1, .high = in - k_ * v1 - v2};
}

double Adsr::level(double t, double held) const {
  const auto rising = [this](double x) {
    if (x < attack) return x / attack;
    if (x < attack + decay) return 1.0 - (1.0 - sustain) * (x - attack) / decay;
    return sustain;
  };
  if (t < held) return rising(t);
  if (t >= held + release) return 0.0;
  // Release starts from the level reached when the note ends: with attack 0.1 and held 0.05 it
  // falls from 0.5, without a jump.
  return rising(held) * (1.0 - (t - held) / release);
}

double strike(double t, double attack, double tau) {
  return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

void mixInto(Samples& dst, std::span<const float> src, std::size_t at, double gain, Overflow overflow) {
  // Growing first means the modulo below never wraps in extend mode. In wrap mode, 20 samples at
  // frame 90 of 100 put their last ten at frames 0 to 9.
  if (overflow == Overflow::extend && at + src.size() > dst.size()) dst.resize(at + src.size(), 0.0f);
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst[(at + i) % dst.size()] += static_cast<float>(src[i] * gain);
  }
}

void fadeOut(Samples& samples, double seconds) {
  const std::size_t n = std::min(frameCount(seconds), samples.size());
  for (std::size_t i = 0; i < n; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

void startAtZeroCrossing(Samples& loop) {
  const std::size_t searched = std::min(frameCount(0.05), loop.size());
  std::size_t best = 0;
  float gentlest = 0;
  for (std::size_t i = 1; i < searched; ++i) {
    if (loop[i - 1] >= 0 || loop[i] < 0) continue;
    const float step = loop[i] - loop[i - 1];
    if (best == 0 || step < gentlest) {
      best = i;
      gentlest = step;
    }
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

}  // namespace artgen::synth
