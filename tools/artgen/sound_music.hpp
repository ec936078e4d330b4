#pragma once
#include "tools/artgen/sound_synth.hpp"

// The two music tracks; both loop seamlessly, since they play looping without end.
namespace artgen::music {

// Light chiptune that plays behind the menu and the levels.
synth::Samples backgroundLoop();

// Calm pads and bells for the settings screen and the final overlay.
synth::Samples settingsLoop();

}  // namespace artgen::music
