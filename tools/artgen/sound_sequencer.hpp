#pragma once
#include <span>
#include <vector>

#include "tools/artgen/sound_synth.hpp"

// Places notes of voices on a beat grid and mixes them.
namespace artgen::sequencer {

using Voice = synth::Samples (*)(double hz, double held);

struct Note {
  double beat;
  double beats;
  double pitch;  // MIDI note number
  double gain = 1.0;
};

struct Track {
  Voice voice;
  std::vector<Note> notes;
  double gain;
};

// One note of a phrase; pitch 0 is a rest.
struct Step {
  double pitch;
  double beats;
};

constexpr double beatsOf(std::span<const Step> steps) {
  double beats = 0.0;
  for (const Step& step : steps) beats += step.beats;
  return beats;
}

// Lays the steps end to end from startBeat.
std::vector<Note> phrase(double startBeat, std::span<const Step> steps, double gain = 1.0);

enum class Ending {
  ring,  // the last notes ring out past the end
  loop,  // the buffer is exactly lengthBeats long and tails wrap to its start, so it loops seamlessly
};

synth::Samples render(double bpm, double lengthBeats, std::span<const Track> tracks, Ending ending);

}  // namespace artgen::sequencer
