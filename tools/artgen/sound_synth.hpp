#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The small synthesiser every generated sound is built from: mono float samples at 44100 Hz.
namespace artgen::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<float>;

std::size_t frameCount(double seconds);
double timeOf(std::size_t frame);
double midiHz(double pitch);

// Fills `seconds` of samples with at(t), t in seconds; `at` may keep state, it is called in order.
template <class F>
Samples render(double seconds, F&& at) {
  Samples out(frameCount(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(at(timeOf(i)));
  return out;
}

enum class Wave { sine, triangle, saw, square };

// Band-limited with polyBLEP, so high notes and sweeps do not alias into hiss.
class Oscillator {
public:
  explicit Oscillator(Wave wave, double duty = 0.5) : wave_(wave), duty_(duty) {}
  double next(double hz);

private:
  Wave wave_;
  double duty_;
  double phase_ = 0.0;
};

// A fixed seed per sound keeps every build's files byte-identical.
class Noise {
public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double next();  // uniform in [-1, 1)
  double uniform();  // uniform in [0, 1)

private:
  std::uint32_t state_;
};

// Zero-delay state-variable filter: stable while its cutoff moves every sample.
class Filter {
public:
  struct Out {
    double low, band, high;
  };
  void tune(double cutoffHz, double q);
  Out process(double in);

private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0;
};

struct Adsr {
  double attack, decay, sustain, release;
  double level(double t, double held) const;
  double length(double held) const { return held + release; }
};

// Linear rise over `attack`, then exponential fall with time constant `tau`.
double strike(double t, double attack, double tau);

enum class Overflow { extend, wrap };

// Adds src × gain into dst from frame `at`; past the end dst grows or, for loops, wraps to its start.
void mixInto(Samples& dst, std::span<const float> src, std::size_t at, double gain,
             Overflow overflow = Overflow::extend);
void fadeOut(Samples& samples, double seconds);
// Turns a loop round so that it begins on a rising zero crossing, the gentlest within its first 50 ms: started
// from silence it does not click, and its end, just below zero, still meets its start.
void startAtZeroCrossing(Samples& loop);

}  // namespace artgen::synth
