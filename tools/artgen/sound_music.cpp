/*
 * Composes the two pieces of looping music. Chords are listed one per bar, and everyBar spreads a
 * one-bar pattern over them to make the bass, arpeggio and pad, so changing a chord changes all
 * three. Melodies are written out step by step and drums repeat without regard to harmony. The
 * tracks then go to the sequencer with a length in whole bars and an ending that loops.
 */
#include "tools/artgen/sound_music.hpp"

#include <array>

#include "tools/artgen/sound_instruments.hpp"
#include "tools/artgen/sound_sequencer.hpp"

namespace artgen::music {

using sequencer::Note;
using sequencer::Step;
using sequencer::Track;

namespace {

// Chords, patterns and loop lengths all count in bars of this size, so hits in a pattern belong at
// beats from 0 up to 4.
constexpr double kBeatsPerBar = 4.0;

// Pitch class of the root (0 = C) and the chord's four tones above it.
struct Chord {
  int root;
  std::array<int, 4> tones;
};

// Semitones above the root. The plain triads repeat the root an octave up as their fourth tone, so
// a pattern may use tone 3 on them as well as on the sevenths.
constexpr std::array<int, 4> kMajor{0, 4, 7, 12};
constexpr std::array<int, 4> kMinor{0, 3, 7, 12};
constexpr std::array<int, 4> kMajor7{0, 4, 7, 11};
constexpr std::array<int, 4> kMinor7{0, 3, 7, 10};
constexpr std::array<int, 4> kDominant7{0, 4, 7, 10};

// One hit of a per-bar pattern: which chord tone, how many octaves above the base.
struct Hit {
  double beat;
  double beats;
  // Index into Chord::tones, so 0 to 3.
  int tone;
  int octave = 0;
  double gain = 1.0;
};

// Pitches are key numbers. In bar 1 of the background loop, A minor, the arpeggio's hit at beat 1
// on tone 2 gives 60 + 9 + 7 = 76, placed at beat 4 + 1 = 5.
std::vector<Note> everyBar(std::span<const Chord> chords, std::span<const Hit> pattern, int basePitch) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& chord = chords[bar];
    for (const Hit& hit : pattern) {
      const int pitch = basePitch + chord.root + chord.tones[static_cast<std::size_t>(hit.tone)] + 12 * hit.octave;
      notes.push_back({.beat = static_cast<double>(bar) * kBeatsPerBar + hit.beat,
                       .beats = hit.beats,
                       .pitch = static_cast<double>(pitch),
                       .gain = hit.gain});
    }
  }
  return notes;
}

// The pitch is the drum's tuning, and the 0.25 beats have no effect on the sound, since the drums
// ignore how long they are held.
std::vector<Note> drumBeats(std::size_t bars, std::span<const double> beats, double pitch) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < bars; ++bar) {
    for (double beat : beats) {
      notes.push_back({.beat = static_cast<double>(bar) * kBeatsPerBar + beat, .beats = 0.25, .pitch = pitch});
    }
  }
  return notes;
}

// Semitones above C, so the base pitch given to everyBar has to be a C, such as 36, 48 or 60, for
// the roots to come out right.
constexpr int kC = 0, kD = 2, kE = 4, kF = 5, kG = 7, kA = 9;

synth::Samples loop(double bpm, std::size_t bars, std::span<const Track> tracks) {
  return sequencer::render(bpm, static_cast<double>(bars) * kBeatsPerBar, tracks, sequencer::Ending::loop);
}

}  // namespace

// Sixteen bars of 4 beats at 104 beats a minute, about 36.9 s for one pass.
synth::Samples backgroundLoop() {
  // I-vi-IV-V twice, a turn through the relative minor, then home with a V that leads back to the top.
  constexpr std::array<Chord, 16> kChords{{
      {kC, kMajor}, {kA, kMinor}, {kF, kMajor}, {kG, kMajor},
      {kC, kMajor}, {kA, kMinor}, {kF, kMajor}, {kG, kMajor},
      {kF, kMajor}, {kG, kMajor}, {kE, kMinor}, {kA, kMinor},
      {kF, kMajor}, {kG, kMajor}, {kC, kMajor}, {kG, kDominant7},
  }};
  // Steps are a pitch and a length in beats. The {0, n} entries count towards the length too, so
  // dropping one would pull the rest of the tune ahead of the chords.
  constexpr auto kMelody = std::to_array<Step>({
      {76, 1}, {79, 1}, {84, 1.5}, {83, 0.5},   {81, 1.5}, {79, 0.5}, {76, 1}, {72, 1},
      {77, 1}, {81, 1}, {84, 1}, {81, 1},       {79, 3}, {0, 1},
      {76, 1}, {79, 1}, {84, 1}, {86, 1},       {88, 1.5}, {86, 0.5}, {84, 1}, {81, 1},
      {77, 0.5}, {79, 0.5}, {81, 1}, {79, 1}, {77, 1},                {74, 1}, {71, 1}, {79, 2},
      {81, 1.5}, {79, 0.5}, {77, 1}, {76, 1},   {74, 1.5}, {76, 0.5}, {79, 2},
      {83, 1}, {79, 1}, {76, 1}, {79, 1},       {81, 3}, {0, 1},
      {77, 1}, {81, 1}, {84, 1}, {81, 0.5}, {79, 0.5},                {79, 1}, {83, 1}, {86, 2},
      {84, 3}, {0, 1},                          {0, 2}, {79, 0.5}, {77, 0.5}, {74, 1},
  });
  // Root, octave and fifth only, which fits major and minor chords alike: on C the keys are 36,
  // 36, 48, 43, 36, 48. Lengths just short of the next hit leave small gaps that keep the line
  // bouncing.
  constexpr std::array<Hit, 6> kBass{{
      {0.0, 0.9, 0}, {1.0, 0.45, 0}, {1.5, 0.45, 0, 1}, {2.0, 0.9, 2}, {3.0, 0.45, 0}, {3.5, 0.45, 0, 1},
  }};
  // Climbs the four tones, then dips and rises again: on C 60, 64, 67, 72, 67, 64, 67, 72. Tone 3
  // is what brings out the seventh in the last bar, as the bass and pad leave it out.
  constexpr std::array<Hit, 8> kArpeggio{{
      {0.0, 0.5, 0}, {0.5, 0.5, 1}, {1.0, 0.5, 2}, {1.5, 0.5, 3},
      {2.0, 0.5, 2}, {2.5, 0.5, 1}, {3.0, 0.5, 2, 0, 0.8}, {3.5, 0.5, 3, 0, 0.8},
  }};
  // Held for the full bar, so the pad's release runs on under the next chord and hides the change.
  constexpr std::array<Hit, 3> kPad{{{0.0, 4.0, 0}, {0.0, 4.0, 1}, {0.0, 4.0, 2}}};
  constexpr std::array<double, 2> kKicks{0.0, 2.0};
  // Snares fall between the kicks, and the hats below fill the off-beats.
  constexpr std::array<double, 2> kSnares{1.0, 3.0};
  constexpr std::array<double, 4> kHats{0.5, 1.5, 2.5, 3.5};

  const std::array<Track, 7> tracks{{
      {instruments::chipLead, sequencer::phrase(0.0, kMelody), 0.5},
      {instruments::chipBass, everyBar(kChords, kBass, 36), 0.55},
      {instruments::pluck, everyBar(kChords, kArpeggio, 60), 0.22},
      {instruments::pad, everyBar(kChords, kPad, 60), 0.3},
      {instruments::kick, drumBeats(kChords.size(), kKicks, 50.0), 0.5},
      {instruments::snare, drumBeats(kChords.size(), kSnares, 180.0), 0.25},
      {instruments::hat, drumBeats(kChords.size(), kHats, 7000.0), 0.12},
  }};
  // The tune must fill the 16 bars, 64 beats, or it would drift from the loop. Exact comparison
  // works because the lengths are multiples of a half, which a double holds exactly.
  static_assert(sequencer::beatsOf(kMelody) == kChords.size() * kBeatsPerBar);
  return loop(104.0, kChords.size(), tracks);
}

// A slower, softer piece without drums: twelve bars at 76 beats a minute, about 37.9 s, with
// mostly seventh chords.
synth::Samples settingsLoop() {
  constexpr std::array<Chord, 12> kChords{{
      {kF, kMajor7}, {kE, kMinor7}, {kD, kMinor7}, {kC, kMajor7},
      {kF, kMajor7}, {kE, kMinor7}, {kA, kMinor7}, {kG, kMajor},
      {kF, kMajor7}, {kE, kMinor7}, {kD, kMinor7}, {kG, kDominant7},
  }};
  constexpr auto kMelody = std::to_array<Step>({
      {81, 2}, {79, 1}, {76, 1},   {74, 3}, {0, 1},         {77, 1}, {81, 1}, {84, 2},   {83, 3}, {0, 1},
      {81, 2}, {84, 1}, {88, 1},   {86, 2}, {83, 2},        {84, 1.5}, {83, 0.5}, {81, 2}, {79, 3}, {0, 1},
      {76, 1}, {77, 1}, {81, 2},   {79, 1}, {76, 1}, {71, 2}, {74, 2}, {77, 2},          {79, 2}, {0, 2},
  });
  // Unlike the background loop's pad this one plays all four tones, so the sevenths are heard
  // throughout the bar.
  constexpr std::array<Hit, 4> kPad{{{0.0, 4.0, 0}, {0.0, 4.0, 1}, {0.0, 4.0, 2}, {0.0, 4.0, 3}}};
  constexpr std::array<Hit, 2> kBass{{{0.0, 2.0, 0}, {2.0, 2.0, 2, 0, 0.8}}};
  // One note per beat, with root and third raised an octave: on F major seventh the keys are 77,
  // 72, 76, 81.
  constexpr std::array<Hit, 4> kArpeggio{{{0.0, 1.0, 0, 1}, {1.0, 1.0, 2}, {2.0, 1.0, 3}, {3.0, 1.0, 1, 1}}};

  const std::array<Track, 4> tracks{{
      {instruments::bell, sequencer::phrase(0.0, kMelody), 0.5},
      {instruments::pad, everyBar(kChords, kPad, 48), 0.45},
      {instruments::chipBass, everyBar(kChords, kBass, 36), 0.35},
      {instruments::pluck, everyBar(kChords, kArpeggio, 60), 0.18},
  }};
  // Twelve bars ask for 48 beats; adding or removing a chord means adjusting the melody by four.
  static_assert(sequencer::beatsOf(kMelody) == kChords.size() * kBeatsPerBar);
  return loop(76.0, kChords.size(), tracks);
}

}  // namespace artgen::music
