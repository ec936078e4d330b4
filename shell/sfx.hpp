#pragma once
#include <functional>
#include <string>

#include "engine/audio/audio.hpp"

// The sound bank: every effect by name, the two music tracks, and the rules for playing them.
namespace sfx {

struct Effects {
  engine::Sound coinSound, tapSound, bounceSound, eat, stretchSound, shotSound, growSound, buzzSound, cookie,
      cookieIce, scoreCounter, awesomeSound, ufo;
};

inline constexpr const char* soundtrack1 = "audio/background-music-low.mp3";
inline constexpr const char* soundtrack2 = "audio/settings.mp3";

// Loads every effect whole (once per run; start-up calls it).
void load();
const Effects& effects();
// The channels and their volumes: once, 100 ms after start-up.
void init();

// From options.channel upward, the first channel that is not active; the channel used is written back.
// Nothing plays while soundOn is 0 (false is returned), nor when every channel from the asked one is busy.
bool play(const engine::Sound& sound, engine::PlayOptions& options);
// What every caller but the ufo loop does: an effect from channel 2 upward.
bool playEffect(const engine::Sound& sound, std::function<void(int channel, bool completed)> onComplete = nullptr);
// Track 1 or 2 on channel 1, looping without end, unless musicOn is 0.
void playTrack(int track);

void reset();  // tests: forget the loaded effects

}  // namespace sfx
