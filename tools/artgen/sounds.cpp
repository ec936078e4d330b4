#include "tools/artgen/sounds.hpp"

#include <array>
#include <string_view>

#include "tools/artgen/sound_effects.hpp"
#include "tools/artgen/sound_files.hpp"
#include "tools/artgen/sound_loudness.hpp"
#include "tools/artgen/sound_music.hpp"

namespace artgen {

namespace {

struct Finish {
  double lufs;     // how loud it is heard at its loudest moment
  double peakCap;  // never above this, in full scale
  bool loops;      // a loop must not fade, or its seam would dip
};

// Every effect is as loud to the ear as the others, whatever its spectrum, and peaks at most 6 dB under full
// scale: an effect over the music then leaves headroom, and the game's limiter only meets stacked effects.
constexpr Finish kEffect{.lufs = -17, .peakCap = 0.5, .loops = false};
// The hum goes on while a button is held: under the effects that happen meanwhile.
constexpr Finish kHum{.lufs = -21, .peakCap = 0.4, .loops = true};
// The music plays under everything.
constexpr Finish kMusic{.lufs = -22, .peakCap = 0.35, .loops = true};

struct SoundFile {
  std::string_view path;
  synth::Samples (*make)();
  Finish finish;
};

// The files at the top level are those the older, unused screens and levels name.
constexpr std::array<SoundFile, 22> kSounds{{
    {"audio/coin.mp3", effects::coin, kEffect},
    {"audio/tap.mp3", effects::tap, kEffect},
    {"audio/bounce.mp3", effects::bounce, kEffect},
    {"audio/eat_monster.mp3", effects::chomp, kEffect},
    {"audio/stretch.mp3", effects::stretch, kEffect},
    {"audio/shot.mp3", effects::shot, kEffect},
    {"audio/grow.mp3", effects::grow, kEffect},
    {"audio/buzz.mp3", effects::buzz, kEffect},
    {"audio/fxComida5.mp3", effects::sizzle, kEffect},
    {"audio/fxComidaIce.mp3", effects::iceShimmer, kEffect},
    {"audio/score_counter.wav", effects::scoreTicks, kEffect},
    {"audio/awesome.mp3", effects::fanfare, kEffect},
    {"audio/ufo.mp3", effects::ufoHum, kHum},
    {"audio/background-music-low.mp3", music::backgroundLoop, kMusic},
    {"audio/settings.mp3", music::settingsLoop, kMusic},
    {"tap.mp3", effects::tap, kEffect},
    {"tap.wav", effects::tap, kEffect},
    {"bounce.mp3", effects::bounce, kEffect},
    {"stretch.mp3", effects::stretch, kEffect},
    {"shot.mp3", effects::shot, kEffect},
    {"aww.mp3", effects::aww, kEffect},
    {"victory.wav", effects::victory, kEffect},
}};

}  // namespace

void writeSounds(const std::filesystem::path& outDir) {
  for (const SoundFile& sound : kSounds) {
    synth::Samples samples = sound.make();
    // A few milliseconds of fade keep an effect from ending on a click; a loop, which never fades, starts on
    // a zero crossing instead.
    if (sound.finish.loops)
      synth::startAtZeroCrossing(samples);
    else
      synth::fadeOut(samples, 0.005);
    synth::setLoudness(samples, sound.finish.lufs, sound.finish.peakCap);

    const std::filesystem::path path = outDir / sound.path;
    std::filesystem::create_directories(path.parent_path());
    if (path.extension() == ".wav") {
      sound_files::writeWav(path, samples);
    } else {
      sound_files::writeMp3(path, samples);
    }
  }
}

}  // namespace artgen
