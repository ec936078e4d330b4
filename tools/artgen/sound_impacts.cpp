/*
 * Synthesises the short sounds of touches and bites and the two sounds of failure. A recipe sets
 * up its oscillators, noise and filters, then hands render a function that gives the sample at
 * time t. Those sources live outside the function because their state must carry over from one
 * sample to the next.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/sound_effects.hpp"

namespace artgen::effects {

using namespace synth;

namespace {

// One bite: a sine thump under band-passed noise. At pitch 1 the thump drops from 210 Hz towards
// 70 Hz; pitch scales the noise band too.
Samples chompOnce(double pitch, std::uint32_t seed) {
  Oscillator jaw(Wave::sine);
  Noise noise(seed);
  Filter crunch;
  crunch.tune(1400.0 * pitch, 0.9);
  return render(0.16, [&](double t) {
    const double thump = strike(t, 0.002, 0.035) * jaw.next(pitch * (70.0 + 140.0 * std::exp(-t / 0.02)));
    // Rare louder grains make the bite crunch rather than hiss.
    const double grain = noise.next() * (noise.uniform() < 0.02 ? 4.0 : 1.0);
    return 0.9 * thump + 0.8 * strike(t, 0.004, 0.04) * crunch.process(grain).band;
  });
}

}  // namespace

// Three layers with ever shorter decays: a 620 Hz body, a click falling from 1900 to 1400 Hz, and
// a few milliseconds of high-passed noise for the contact itself.
Samples tap() {
  Oscillator click(Wave::sine);
  Oscillator body(Wave::sine);
  Noise noise(0x7a9u);
  Filter air;
  air.tune(4000.0, 0.7);
  return render(0.08, [&](double t) {
    return 0.6 * strike(t, 0.0005, 0.012) * click.next(1400.0 + 500.0 * std::exp(-t / 0.01)) +
           0.4 * strike(t, 0.001, 0.025) * body.next(620.0) +
           0.3 * strike(t, 0.0002, 0.003) * air.process(noise.next()).high;
  });
}

Samples bounce() {
  Oscillator tone(Wave::sine);
  Oscillator edge(Wave::triangle);
  return render(0.35, [&](double t) {
    // The pitch falls as the hit settles and wobbles like a struck rubber ball.
    const double hz = 300.0 * (1.0 + 0.8 * std::exp(-t / 0.025)) *
                      (1.0 + 0.06 * std::exp(-t / 0.1) * std::sin(kTwoPi * 14.0 * t));
    // The triangle runs an octave above the sine and follows the same bend, which keeps the two
    // fused as one tone.
    return strike(t, 0.002, 0.09) * (0.8 * tone.next(hz) + 0.25 * edge.next(2.0 * hz));
  });
}

// A bite lasts 0.16 s and the next starts 0.17 s after it, so they stay separate. Different
// pitches and seeds keep them from sounding like one sample repeated.
Samples chomp() {
  Samples out = chompOnce(1.0, 0xc401u);
  mixInto(out, chompOnce(0.9, 0xc402u), frameCount(0.17), 1.0);
  mixInto(out, chompOnce(1.12, 0xc403u), frameCount(0.34), 0.9);
  return out;
}

Samples buzz() {
  Oscillator a(Wave::saw);
  Oscillator b(Wave::saw);
  Oscillator low(Wave::square);
  Filter tone;
  tone.tune(1600.0, 0.8);
  const Adsr envelope{.attack = 0.01, .decay = 0.05, .sustain = 0.85, .release = 0.12};
  return render(0.8, [&](double t) {
    // Two saws a few hertz apart beat against each other: the sour tone of a wrong answer.
    const double droop = 1.0 - 0.08 * std::clamp((t - 0.5) / 0.3, 0.0, 1.0);
    // One droop factor bends all three, so the square stays an octave below the first saw. From
    // 0.5 s it falls from 1 to 0.92: at 0.65 s it is 0.96, taking 98 Hz to about 94 Hz.
    const double raw = 0.5 * a.next(98.0 * droop) + 0.5 * b.next(104.0 * droop) + 0.4 * low.next(49.0 * droop);
    return envelope.level(t, 0.68) * tone.process(raw).low;
  });
}

Samples aww() {
  Oscillator voice(Wave::saw);
  Filter first;
  Filter second;
  const Adsr envelope{.attack = 0.06, .decay = 0.1, .sustain = 0.85, .release = 0.25};
  return render(1.0, [&](double t) {
    // The glide ends at 0.85 s and then holds. The pitch moves by equal ratios, from 330 to 220
    // Hz, so halfway it is near 269 Hz.
    const double p = std::min(t / 0.85, 1.0);
    const double hz = 330.0 * std::pow(220.0 / 330.0, p) * (1.0 + 0.015 * std::sin(kTwoPi * 5.5 * t));
    // Formants glide from an open "ah" to a rounded "w".
    first.tune(800.0 - 380.0 * p, 6.0);
    second.tune(1250.0 - 450.0 * p, 8.0);
    // Taken once per sample and fed to both formants; a second call to next would advance the
    // oscillator twice.
    const double source = voice.next(hz);
    // Held for 0.75 s plus 0.25 s of release, which fills the 1.0 s rendered.
    return envelope.level(t, 0.75) * (first.process(source).band + 0.7 * second.process(source).band);
  });
}

}  // namespace artgen::effects
