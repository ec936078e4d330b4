/*
 * Loads sounds through the runtime's audio by the path its resources give for a file, plays them
 * with default options after a line in the log, and reads the game's sound and music switches.
 */
#include "legacy/event_sound.hpp"

#include "engine/audio/sound_data.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/common_libs.hpp"
#include "shell/game_state.hpp"

namespace legacy {

engine::Sound loadEffect(const std::string& file) {
  auto& rt = engine::runtime();
  return rt.audio().loadSound(rt.resources().path(file));
}

void playEvent(const engine::Sound& sound) {
  if (!sound) return;
  common_libs::print("[legacy] plays " + sound->path);
  engine::runtime().audio().play(sound, {});
}

bool effectsMuted() { return shell::game().soundOn == 1; }
bool musicMuted() { return shell::game().musicOn == 1; }

}  // namespace legacy
