/*
 * Generates four textured effects from sines, filtered noise and envelopes. sizzle() and ufoHum()
 * compute their whole sound in a single render pass, while iceShimmer() and scoreTicks() mix short
 * rendered pieces into a silent buffer. ufoHum() is built to loop; the others are one-shot sounds.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/sound_effects.hpp"

namespace artgen::effects {

using namespace synth;

namespace {

double fadeInOut(double t, double length, double in, double out) {
  // The lowest ramp wins: with length 1.3, in 0.01 and out 0.3, the gain is 1 from 0.01 to 1.0 s
  // and 0.5 at 1.15 s.
  return std::min({1.0, t / in, (length - t) / out});
}

Samples tick(double hz) {
  Oscillator tone(Wave::sine);
  Noise noise(0x71c4u);
  return render(0.02, [&](double t) {
    return strike(t, 0.0003, 0.004) * (tone.next(hz) + 0.3 * noise.next());
  });
}

}  // namespace

Samples sizzle() {
  constexpr double kLength = 1.3;
  constexpr double kPopsPerSecond = 90.0;
  Noise noise(0xf17e5u);
  Filter hiss;
  Filter roar;
  Filter pop;
  hiss.tune(5000.0, 0.7);
  roar.tune(350.0, 0.7);
  pop.tune(2200.0, 1.5);
  double popLevel = 0.0;
  return render(kLength, [&](double t) {
    // Rolled once per sample, a chance of about 1 in 490, which averages 90 pops a second. A new
    // pop replaces the level left by the last one. The draws here and below share one generator,
    // so reordering them changes the sound.
    if (noise.uniform() < kPopsPerSecond / kSampleRate) popLevel = 0.5 + noise.uniform();
    // Halves the level about every 198 samples, or 4.5 ms.
    popLevel *= 0.9965;
    const double crackle = 2.0 * pop.process(popLevel * noise.next()).band;
    const double steam = 0.25 * (0.6 + 0.4 * std::sin(kTwoPi * 7.0 * t)) * hiss.process(noise.next()).high;
    // The low rumble is the warmth under the fat's spitting.
    const double warmth = 1.5 * roar.process(noise.next()).low;
    return fadeInOut(t, kLength, 0.01, 0.3) * (crackle + steam + warmth);
  });
}

Samples iceShimmer() {
  constexpr double kLength = 1.3;
  // High, slightly detuned pairs chime one after another and beat against each other as they fade.
  constexpr std::array<double, 7> kChimes{2093.0, 2637.0, 3136.0, 3951.0, 4699.0, 3520.0, 2794.0};
  Samples out(frameCount(kLength), 0.0f);
  for (std::size_t i = 0; i < kChimes.size(); ++i) {
    const double onset = 0.07 * static_cast<double>(i);
    const double hz = kChimes[i];
    // A later chime is rendered shorter so that it ends with the buffer: the last starts at 0.42 s
    // and lasts 0.88 s.
    Samples chime = render(kLength - onset, [hz](double t) {
      return strike(t, 0.001, 0.25) * (std::sin(kTwoPi * hz * t) + 0.6 * std::sin(kTwoPi * hz * 1.003 * t));
    });
    mixInto(out, chime, frameCount(onset), 0.3);
  }
  Noise noise(0x1ceu);
  Filter frost;
  frost.tune(7000.0, 0.7);
  const Samples sparkle =
      render(kLength, [&](double t) { return strike(t, 0.05, 0.35) * frost.process(noise.next()).high; });
  mixInto(out, sparkle, 0, 0.25);
  fadeOut(out, 0.25);
  return out;
}

Samples scoreTicks() {
  // Quick at first and slowing, like the digits of the count-up as they settle.
  Samples out(frameCount(1.0), 0.0f);
  double gap = 0.03;
  int count = 0;
  // The step uses the gap before it is stretched, so ticks fall at 0, 0.03, 0.0624 s and so on.
  // Stopping before 0.93 leaves room for the last 20 ms tick.
  for (double at = 0.0; at < 0.93; at += gap, gap *= 1.08, ++count) {
    mixInto(out, tick(count % 2 == 0 ? 2500.0 : 2000.0), frameCount(at), 1.0 - 0.4 * at);
  }
  return out;
}

Samples ufoHum() {
  // Every rate below makes whole cycles in the loop's length, so its end meets its start exactly.
  constexpr double kLoop = 2.0;
  constexpr double kBaseHz = 110.0;
  constexpr double kWarbleHz = 4.0;
  constexpr double kWarbleDepthHz = 6.0;
  return render(kLoop, [](double t) {
    // This is the integral of 110 + 6 sin(2π·4t), so the pitch swings between 104 and 116 Hz.
    // Multiplying that changing frequency by t instead would make the swing widen as time passes.
    const double cycles = kBaseHz * t - kWarbleDepthHz / (kTwoPi * kWarbleHz) * std::cos(kTwoPi * kWarbleHz * t);
    const double hum = std::sin(kTwoPi * cycles) + 0.5 * std::sin(kTwoPi * 2.0 * cycles) +
                       0.3 * std::sin(kTwoPi * 3.0 * cycles) + 0.15 * std::sin(kTwoPi * 5.0 * cycles);
    const double whine = 0.2 * std::sin(kTwoPi * (880.0 * t + 3.0 * std::sin(kTwoPi * 2.0 * t)));
    return (0.75 + 0.25 * std::sin(kTwoPi * 3.0 * t)) * (hum + whine);
  });
}

}  // namespace artgen::effects
