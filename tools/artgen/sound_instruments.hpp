#pragma once
#include "tools/artgen/sound_synth.hpp"

// Voices for the sequencer: each renders one note of pitch `hz` held for `held` seconds,
// its release included. Drums read `hz` as their tuning and ring for their own length.
namespace artgen::instruments {

synth::Samples chipLead(double hz, double held);
synth::Samples chipBass(double hz, double held);
synth::Samples pad(double hz, double held);
synth::Samples bell(double hz, double held);
synth::Samples pluck(double hz, double held);
synth::Samples brass(double hz, double held);

synth::Samples kick(double hz, double held);
synth::Samples snare(double hz, double held);
synth::Samples hat(double hz, double held);

}  // namespace artgen::instruments
