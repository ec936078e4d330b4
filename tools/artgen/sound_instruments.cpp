/*
 * Renders single notes for the sequencer's tracks, each from fresh oscillators and filters, so
 * notes share no state. Most pitched voices go through shaped, which sizes the buffer from the
 * envelope and multiplies the wave by it. The bell and the drums call render directly, because
 * their own decays, not a held level, set how they die away.
 */
#include "tools/artgen/sound_instruments.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen::instruments {

using namespace synth;

namespace {

// A slight delayed vibrato keeps long held notes from sounding like test tones.
double vibrato(double t, double rateHz, double depth, double delay) {
  // Zero until the delay has passed, then up to full over 0.2 s: chipLead, with a delay of 0.15 s,
  // reaches its full depth at 0.35 s.
  const double fadeIn = std::clamp((t - delay) / 0.2, 0.0, 1.0);
  return 1.0 + depth * fadeIn * std::sin(kTwoPi * rateHz * t);
}

// The wave is called once per sample in time order, so it may advance oscillators and filters it
// holds by reference.
template <class F>
Samples shaped(const Adsr& envelope, double held, F&& wave) {
  return render(envelope.length(held), [&](double t) { return envelope.level(t, held) * wave(t); });
}

}  // namespace

Samples chipLead(double hz, double held) {
  // A quarter-width pulse sounds thinner and more nasal than an even square.
  Oscillator square(Wave::square, 0.25);
  return shaped({.attack = 0.005, .decay = 0.12, .sustain = 0.55, .release = 0.07}, held,
                [&](double t) { return 0.5 * square.next(hz * vibrato(t, 5.5, 0.004, 0.15)); });
}

Samples chipBass(double hz, double held) {
  Oscillator triangle(Wave::triangle);
  Oscillator sub(Wave::sine);
  return shaped({.attack = 0.003, .decay = 0.09, .sustain = 0.8, .release = 0.04}, held,
                [&](double) { return 0.8 * triangle.next(hz) + 0.3 * sub.next(hz); });
}

Samples pad(double hz, double held) {
  std::array<Oscillator, 3> saws{Oscillator(Wave::saw), Oscillator(Wave::saw), Oscillator(Wave::saw)};
  // For a 440 Hz note the saws run at about 437.4, 440 and 442.2 Hz, and their slow beating gives
  // the pad its width.
  constexpr std::array<double, 3> kDetune{0.994, 1.0, 1.005};
  Filter filter;
  // The cutoff follows the pitch at three times the note, so low notes stay soft; from 1000 Hz
  // upwards the 3000 Hz cap takes over.
  filter.tune(std::min(hz * 3.0, 3000.0), 0.7);
  return shaped({.attack = 0.35, .decay = 0.4, .sustain = 0.75, .release = 0.9}, held, [&](double) {
    double sum = 0.0;
    for (std::size_t i = 0; i < saws.size(); ++i) sum += saws[i].next(hz * kDetune[i]);
    return 0.3 * filter.process(sum).low;
  });
}

Samples bell(double hz, double held) {
  struct Partial {
    double ratio, gain, tau;
  };
  // Slightly stretched partials give the glassy, not quite harmonic, ring.
  constexpr std::array<Partial, 4> kPartials{
      {{1.0, 0.6, 1.1}, {2.01, 0.25, 0.5}, {3.02, 0.1, 0.3}, {4.23, 0.06, 0.15}}};
  // The hold only sets how long the ring is rendered, not how it decays. Holds under 0.3 s count
  // as 0.3 s, so a bell lasts at least 1.5 s.
  const double length = std::max(held, 0.3) + 1.2;
  std::array<Oscillator, kPartials.size()> sines{Oscillator(Wave::sine), Oscillator(Wave::sine),
                                                Oscillator(Wave::sine), Oscillator(Wave::sine)};
  Samples out = render(length, [&](double t) {
    double sum = 0.0;
    for (std::size_t i = 0; i < kPartials.size(); ++i) {
      sum += kPartials[i].gain * strike(t, 0.002, kPartials[i].tau) * sines[i].next(hz * kPartials[i].ratio);
    }
    return sum;
  });
  // The lowest partial, with a time constant of 1.1 s, can still be sounding at the end; cutting
  // it there would click.
  fadeOut(out, 0.3);
  return out;
}

Samples pluck(double hz, double held) {
  // Karplus-Strong: a burst of soft noise circulating through an averaging delay line.
  const auto period = static_cast<std::size_t>(std::max(2.0, std::round(kSampleRate / hz - 0.5)));
  // At least two slots, so that the averaging below works on two different samples.
  std::vector<double> line(period);
  Noise noise(0x5eed1u);
  Filter soften;
  soften.tune(hz * 6.0, 0.7);
  // The noise has a fixed seed, so the same note comes out identical each time. Filtering at six
  // times the pitch takes the harshness off the pluck.
  for (double& s : line) s = soften.process(noise.next()).low;
  std::size_t at = 0;
  const Adsr envelope{.attack = 0.002, .decay = 0.0, .sustain = 1.0, .release = 0.12};
  // The envelope has no decay of its own because the string loses energy by itself; it only ends
  // the note, 0.2 s after the written hold.
  return shaped(envelope, held + 0.2, [&](double) {
    const double out = line[at];
    // The averaging wears down high harmonics fastest, as in a real string. The two weights add up
    // to 0.996, so even the lowest loses a little each round; a sum above 1 would let the loop
    // grow.
    line[at] = 0.498 * (line[at] + line[(at + 1) % period]);
    at = (at + 1) % period;
    return 1.6 * out;
  });
}

Samples brass(double hz, double held) {
  Oscillator saw(Wave::saw);
  Oscillator upper(Wave::saw);
  Filter filter;
  const Adsr envelope{.attack = 0.03, .decay = 0.15, .sustain = 0.8, .release = 0.12};
  return shaped(envelope, held, [&](double t) {
    const double bend = vibrato(t, 5.0, 0.006, 0.2);
    // The filter opens with the attack: the bright blare of a horn.
    filter.tune(hz * (1.5 + 5.0 * strike(t, 0.04, 0.25)), 0.9);
    // Both saws share the bend, so the vibrato moves them together. The upper one sits just off
    // the octave, which keeps the tone slowly moving.
    return 0.45 * filter.process(saw.next(hz * bend) + 0.5 * upper.next(2.003 * hz * bend)).low;
  });
}

// The pitch starts at four times hz and drops within a few hundredths of a second: tuned to 50, it
// falls from 200 Hz towards 50 Hz.
Samples kick(double hz, double) {
  Oscillator sine(Wave::sine);
  return render(0.35, [&](double t) {
    return strike(t, 0.001, 0.12) * sine.next(hz * (1.0 + 3.0 * std::exp(-t / 0.03)));
  });
}

Samples snare(double hz, double) {
  Oscillator tone(Wave::triangle);
  Noise noise(0x5a4e3u);
  Filter filter;
  filter.tune(1800.0, 0.8);
  return render(0.25, [&](double t) {
    const double body = 0.4 * std::exp(-t / 0.04) * tone.next(hz);
    return body + strike(t, 0.001, 0.07) * filter.process(noise.next()).band;
  });
}

// Here hz is the cutoff of a high-pass on noise, not a tone: a higher value gives a thinner hat.
Samples hat(double hz, double) {
  Noise noise(0x4a7u);
  Filter filter;
  filter.tune(hz, 0.7);
  return render(0.08, [&](double t) {
    return strike(t, 0.0005, 0.02) * filter.process(noise.next()).high;
  });
}

}  // namespace artgen::instruments
