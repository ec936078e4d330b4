#pragma once
#include "tools/artgen/sound_synth.hpp"

// The recipe of every sound effect, at no particular level: the caller normalises.
namespace artgen::effects {

// Touches and impacts.
synth::Samples tap();
synth::Samples bounce();
synth::Samples chomp();
synth::Samples buzz();
synth::Samples aww();

// Moves of the slingshot and the scenery.
synth::Samples stretch();
synth::Samples shot();
synth::Samples grow();

// Textures: the foods, the counter, the hidden creature's hum.
synth::Samples sizzle();
synth::Samples iceShimmer();
synth::Samples scoreTicks();
synth::Samples ufoHum();  // loops seamlessly

// Rewards.
synth::Samples coin();
synth::Samples fanfare();
synth::Samples victory();

}  // namespace artgen::effects
