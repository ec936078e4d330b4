#pragma once
#include <string>

#include "engine/audio/audio.hpp"

// Sounds of the old modules: loaded by file name from the asset folder and played as short event sounds
// on the first free channel, outside the sound bank and its rules.
namespace legacy {

engine::Sound loadEffect(const std::string& file);
// Plays nothing for a sound that was never loaded. Every sound played is noted in the debug log.
void playEvent(const engine::Sound& sound);

// The old modules read the sound switches the other way round: 1 means muted.
bool effectsMuted();
bool musicMuted();

}  // namespace legacy
