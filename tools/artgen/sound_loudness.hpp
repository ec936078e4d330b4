#pragma once
#include "tools/artgen/sound_synth.hpp"

// How loud a sound is heard, so that every effect can be set to sit with the others whatever its spectrum.
namespace artgen::synth {

// The loudest moment, in LUFS: K-weighted (the ear's stress on the presence band) mean square over 400 ms
// windows, or over the whole sound when it is shorter.
double loudness(const Samples& samples);

// Scales the sound to the loudness `lufs`, or less where its peak would pass `peakCap` (in full scale).
void setLoudness(Samples& samples, double lufs, double peakCap);

}  // namespace artgen::synth
