#include <algorithm>
#include <cmath>

#include "tools/artgen/sound_effects.hpp"

namespace artgen::effects {

using namespace synth;

Samples stretch() {
  Oscillator band(Wave::saw);
  Oscillator creak(Wave::sine);
  Filter body;
  const Adsr envelope{.attack = 0.03, .decay = 0.0, .sustain = 1.0, .release = 0.1};
  return render(0.6, [&](double t) {
    const double p = t / 0.6;
    const double hz = 90.0 * std::pow(260.0 / 90.0, p);
    // A fast uneven flutter is what makes a tone sound like rubber under tension.
    const double flutter = creak.next(28.0 + 20.0 * p);
    body.tune(5.0 * hz, 2.5);
    return envelope.level(t, 0.5) * (0.55 + 0.45 * flutter * flutter) * body.process(band.next(hz)).low;
  });
}

Samples shot() {
  Noise noise(0x5407u);
  Filter air;
  Oscillator snap(Wave::sine);
  return render(0.5, [&](double t) {
    // The band of the noise sweeps up and back down as the food passes by.
    const double peak = (t - 0.12) / 0.1;
    air.tune(400.0 + 3200.0 * std::exp(-peak * peak), 1.2);
    const double whoosh = strike(t, 0.08, 0.12) * air.process(noise.next()).band;
    const double thwack = strike(t, 0.001, 0.04) * snap.next(60.0 + 120.0 * std::exp(-t / 0.015));
    return 1.8 * whoosh + 0.6 * thwack;
  });
}

Samples grow() {
  Oscillator square(Wave::square, 0.3);
  Oscillator sine(Wave::sine);
  Filter filter;
  const Adsr envelope{.attack = 0.02, .decay = 0.0, .sustain = 1.0, .release = 0.14};
  return render(0.8, [&](double t) {
    // Two octaves up over the wall's rise, then held while it settles.
    const double hz = 160.0 * std::pow(4.0, std::min(t / 0.6, 1.0)) * (1.0 + 0.02 * std::sin(kTwoPi * 9.0 * t));
    filter.tune(4.0 * hz, 0.8);
    return envelope.level(t, 0.66) * (0.5 * filter.process(square.next(hz)).low + 0.5 * sine.next(hz));
  });
}

}  // namespace artgen::effects
