/*
 * Loads the effects into one bank and plays effects and music on numbered channels. Music has
 * channel 1, while playEffect searches from channel 2 upward through play. The soundOn and musicOn
 * flags are checked when a sound is started, so changing them does not stop what is already
 * playing. load has to run before effects() has sounds to give.
 */
#include "shell/sfx.hpp"

#include <memory>
#include <optional>

#include "engine/platform/runtime.hpp"
#include "shell/common_libs.hpp"
#include "shell/game_state.hpp"

namespace sfx {
namespace {

std::optional<Effects> g_effects;

engine::Sound loadEffect(const char* file) {
  auto& rt = engine::runtime();
  return rt.audio().loadSound(rt.resources().path(file));
}

}  // namespace

void load() {
  if (g_effects) return;
  Effects e;
  e.coinSound = loadEffect("audio/coin.mp3");
  e.tapSound = loadEffect("audio/tap.mp3");
  e.bounceSound = loadEffect("audio/bounce.mp3");
  e.eat = loadEffect("audio/eat_monster.mp3");
  e.stretchSound = loadEffect("audio/stretch.mp3");
  e.shotSound = loadEffect("audio/shot.mp3");
  e.growSound = loadEffect("audio/grow.mp3");
  e.buzzSound = loadEffect("audio/buzz.mp3");
  e.cookie = loadEffect("audio/fxComida5.mp3");
  e.cookieIce = loadEffect("audio/fxComidaIce.mp3");
  e.scoreCounter = loadEffect("audio/score_counter.wav");
  e.awesomeSound = loadEffect("audio/awesome.mp3");
  e.ufo = loadEffect("audio/ufo.mp3");
  // The bank is set only after the last file, so effects() never shows a half-filled one.
  g_effects = std::move(e);
}

const Effects& effects() {
  static const Effects none;
  // Before load this is a bank of empty sounds, not an error.
  return g_effects ? *g_effects : none;
}

void init() {
  auto& audio = engine::runtime().audio();
  audio.reserveChannels(5);
  common_libs::print("[SFX] Master volume " + common_libs::text(audio.volume()));
  // Music on channel 1 is set quieter, at 0.6, than the effects on channels 2 to 5, at 0.8.
  audio.setVolume(0.6, 1);
  for (int ch = 2; ch <= 5; ++ch) audio.setVolume(0.8, ch);
}

bool play(const engine::Sound& sound, engine::PlayOptions& options) {
  if (shell::game().soundOn == 0) return false;
  auto& audio = engine::runtime().audio();
  // A channel below 1 counts as 1. Asked for 2 while 2 and 3 are active, the loop ends at 4.
  int channel = std::max(1, options.channel);
  while (channel <= engine::Audio::kChannels && audio.isChannelActive(channel)) {
    common_libs::print("[SFX] El canal " + std::to_string(channel) + " esta ocupado");
    ++channel;
  }
  if (channel > engine::Audio::kChannels) return false;  // every channel from the asked one is busy
  options.channel = channel;
  common_libs::print("[SFX] Usamos el canal " + std::to_string(channel));
  audio.play(sound, options);
  return true;
}

bool playEffect(const engine::Sound& sound, std::function<void(int, bool)> onComplete) {
  // These options are local, so the caller learns the channel only through onComplete. When play
  // returns false, the callback is dropped without being called.
  engine::PlayOptions o;
  o.channel = 2;
  o.onComplete = std::move(onComplete);
  return play(sound, o);
}

void playTrack(int track) {
  if (shell::game().musicOn == 0) return;
  auto& rt = engine::runtime();
  // Any number other than 2 gives soundtrack1.
  engine::Sound stream = rt.audio().loadStream(rt.resources().path(track == 2 ? soundtrack2 : soundtrack1));
  common_libs::print("[SFX] Playing file: " + std::to_string(track));
  engine::PlayOptions o;
  o.channel = 1;
  o.loops = -1;
  // The stream lives as long as its channel: the callback holds it until the channel is stopped.
  o.onComplete = [track, stream](int channel, bool) mutable {
    common_libs::print("[SFX] Finalizado soundtrack " + std::to_string(track) + " en canal " + std::to_string(channel));
    // The capture is the callback's own copy, which is why the lambda is mutable.
    stream.reset();
  };
  rt.audio().play(stream, o);
}

void reset() { g_effects.reset(); }

}  // namespace sfx
