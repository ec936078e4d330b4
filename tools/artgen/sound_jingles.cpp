/*
 * Builds the reward sounds. The coin is computed sample by sample, while the fanfare and the
 * victory tune are small scores: tracks of an instrument, its notes and a gain, which the
 * sequencer renders with an ending that lets the last notes ring.
 */
#include <array>

#include "tools/artgen/sound_effects.hpp"
#include "tools/artgen/sound_instruments.hpp"
#include "tools/artgen/sound_sequencer.hpp"

namespace artgen::effects {

using sequencer::Step;
using sequencer::Track;
using synth::Oscillator;
using synth::Samples;
using synth::Wave;

namespace {

Samples ring(double bpm, double beats, std::span<const Track> tracks) {
  return sequencer::render(bpm, beats, tracks, sequencer::Ending::ring);
}

}  // namespace

Samples coin() {
  // A short step up a fourth (B5 to E6), the second note ringing on.
  constexpr double kFirst = 0.075;
  Oscillator square(Wave::square);
  Oscillator sine(Wave::sine);
  // The same oscillators play both notes, so only pitch and level change at 0.075 s. The strike is
  // timed from there, giving the second note its own attack.
  return synth::render(0.6, [&](double t) {
    const bool first = t < kFirst;
    const double hz = synth::midiHz(first ? 83.0 : 88.0);
    const double level = first ? 1.0 : synth::strike(t - kFirst, 0.001, 0.12);
    return level * (0.4 * square.next(hz) + 0.4 * sine.next(2.0 * hz));
  });
}

Samples fanfare() {
  // The run lasts 0.5 + 0.5 + 0.5 + 1.0 = 2.5 beats, which is where kChordBeat starts the chord;
  // change one and the other must follow.
  constexpr auto kRun = std::to_array<Step>({{67, 0.5}, {72, 0.5}, {76, 0.5}, {79, 1.0}});
  constexpr double kChordBeat = 2.5;
  constexpr double kChordBeats = 1.5;
  const std::array<Track, 3> tracks{{
      {instruments::brass, sequencer::phrase(0.0, kRun), 0.6},
      {instruments::brass,
       {{kChordBeat, kChordBeats, 72}, {kChordBeat, kChordBeats, 76},
        {kChordBeat, kChordBeats, 79}, {kChordBeat, kChordBeats, 84}},
       0.4},
      {instruments::bell, {{kChordBeat, 1.0, 96}, {kChordBeat + 0.25, 1.0, 100}}, 0.25},
  }};
  return ring(150.0, kChordBeat + kChordBeats, tracks);
}

Samples victory() {
  constexpr auto kTune = std::to_array<Step>({{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 0.5}, {79, 0.5}, {84, 2.5}});
  // Adds up to 5 beats, like the tune, and returns to 48 on beat 2.5, together with the tune's
  // long last note and the bell chord.
  constexpr auto kBass = std::to_array<Step>({{48, 2.0}, {43, 0.5}, {48, 2.5}});
  const std::array<Track, 3> tracks{{
      {instruments::chipLead, sequencer::phrase(0.0, kTune), 0.6},
      {instruments::chipBass, sequencer::phrase(0.0, kBass), 0.5},
      {instruments::bell, {{2.5, 2.0, 84}, {2.5, 2.0, 88}, {2.5, 2.0, 91}}, 0.25},
  }};
  return ring(140.0, sequencer::beatsOf(kTune), tracks);
}

}  // namespace artgen::effects
