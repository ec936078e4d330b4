/*
 * Turns steps into timed notes and mixes them into one buffer. phrase() works in beats; render()
 * converts beats to seconds, has the track's voice synthesise the note and adds the result at its
 * start frame.
 */
#include "tools/artgen/sound_sequencer.hpp"

namespace artgen::sequencer {

std::vector<Note> phrase(double startBeat, std::span<const Step> steps, double gain) {
  std::vector<Note> notes;
  double beat = startBeat;
  for (const Step& step : steps) {
    // A rest adds no note but still moves time on: pitches 60, 0, 62 of one beat each from beat 4
    // give notes at beats 4 and 6.
    if (step.pitch > 0) notes.push_back({.beat = beat, .beats = step.beats, .pitch = step.pitch, .gain = gain});
    beat += step.beats;
  }
  return notes;
}

synth::Samples render(double bpm, double lengthBeats, std::span<const Track> tracks, Ending ending) {
  const double secondsPerBeat = 60.0 / bpm;
  synth::Samples out(synth::frameCount(lengthBeats * secondsPerBeat), 0.0f);
  const auto overflow = ending == Ending::loop ? synth::Overflow::wrap : synth::Overflow::extend;
  for (const Track& track : tracks) {
    for (const Note& note : track.notes) {
      const synth::Samples sound = track.voice(synth::midiHz(note.pitch), note.beats * secondsPerBeat);
      synth::mixInto(out, sound, synth::frameCount(note.beat * secondsPerBeat), track.gain * note.gain, overflow);
    }
  }
  return out;
}

}  // namespace artgen::sequencer
