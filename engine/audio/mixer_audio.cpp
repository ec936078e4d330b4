#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/channel_mixer.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

struct MixerSound final : SoundData {
  using SoundData::SoundData;
  ~MixerSound() override { free(); }
  void free() {
    if (chunk) Mix_FreeChunk(chunk);
    if (music) Mix_FreeMusic(music);
    chunk = nullptr;
    music = nullptr;
  }
  Mix_Chunk* chunk = nullptr;  // an effect, whole in memory
  Mix_Music* music = nullptr;  // a stream, read from its file as it plays
};

int mixVolume(double gain) { return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)); }

// SDL_mixer plays a single stream beside its channels; the game plays music on a numbered channel like any
// sound, so a stream is bound to the channel it was asked for and the channel's tests and operations reach it.
// Ends are found by asking SDL_mixer from update(): game code never runs on the audio thread, and no late
// "finished" report can be mistaken for a sound started on the same channel since.
class MixerAudio final : public ChannelMixer {
public:
  MixerAudio() {
    Mix_AllocateChannels(kChannels);
    for (int c = 1; c <= kChannels; ++c) applyGain(c, gain(c));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Float samples are summed without clamping; the limiter then keeps the sum under full scale.
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS) {
      limiter_ = std::make_unique<Limiter>(channels, rate);
      Mix_SetPostMix(&MixerAudio::limit, limiter_.get());
    } else {
      logInfo("the audio device is not float: the mix is clamped, not limited");
    }
  }

  ~MixerAudio() override {
    Mix_SetPostMix(nullptr, nullptr);
    // Callbacks of what still plays are dropped: the game is going away.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const auto& weak : loaded_)
      if (auto sound = weak.lock()) sound->free();  // later releases must not reach a closed SDL_mixer
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Sound loadSound(const std::string& path) override { return load(path, false); }
  Sound loadStream(const std::string& path) override { return load(path, true); }

private:
  Sound load(const std::string& path, bool stream) {
    auto sound = std::make_shared<MixerSound>(path);
    if (stream)
      sound->music = Mix_LoadMUS(path.c_str());
    else
      sound->chunk = Mix_LoadWAV(path.c_str());
    if (!sound->chunk && !sound->music) {
      logError("the sound \"" + path + "\" could not be loaded: " + Mix_GetError());
      return nullptr;
    }
    std::erase_if(loaded_, [](const auto& weak) { return weak.expired(); });
    loaded_.push_back(sound);
    return sound;
  }

  bool streamOn(int channel) const {
    const auto* sound = static_cast<const MixerSound*>(soundOn(channel));
    return sound && sound->music;
  }

  bool startOutput(int channel, SoundData& data, int loops) override {
    auto* sound = dynamic_cast<MixerSound*>(&data);
    if (!sound) {
      logError("the sound \"" + data.path + "\" belongs to another mixer");
      return false;
    }
    int result = 0;
    if (sound->music) {
      for (int c = 1; c <= kChannels; ++c)
        if (streamOn(c)) stop(c);  // the one stream moves to this channel
      Mix_VolumeMusic(mixVolume(gain(channel)));
      // Mix_PlayMusic counts plays, not extra runs.
      result = Mix_PlayMusic(sound->music, loops < 0 ? -1 : loops + 1);
    } else {
      result = Mix_PlayChannel(channel - 1, sound->chunk, loops < 0 ? -1 : loops) < 0 ? -1 : 0;
    }
    if (result != 0) logError("the sound \"" + data.path + "\" could not be played: " + Mix_GetError());
    return result == 0;
  }

  void haltOutput(int channel) override {
    if (streamOn(channel))
      Mix_HaltMusic();
    else
      Mix_HaltChannel(channel - 1);
  }

  void pauseOutput(int channel) override {
    if (streamOn(channel))
      Mix_PauseMusic();
    else
      Mix_Pause(channel - 1);
  }

  void resumeOutput(int channel) override {
    if (streamOn(channel))
      Mix_ResumeMusic();
    else
      Mix_Resume(channel - 1);
  }

  bool outputEnded(int channel, double) override {
    return streamOn(channel) ? !Mix_PlayingMusic() : !Mix_Playing(channel - 1);
  }

  void applyGain(int channel, double g) override {
    Mix_Volume(channel - 1, mixVolume(g));
    if (streamOn(channel)) Mix_VolumeMusic(mixVolume(g));
  }

  // On the audio thread, which alone touches the limiter once it is installed.
  static void limit(void* limiter, Uint8* stream, int bytes) {
    static_cast<Limiter*>(limiter)->process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  }

  std::vector<std::weak_ptr<MixerSound>> loaded_;
  std::unique_ptr<Limiter> limiter_;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo(std::string("no audio device, the game runs silent: ") + SDL_GetError());
    return makeVirtualAudio();
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(Audio::kRate, AUDIO_F32SYS, 2, 1024) != 0 && Mix_OpenAudio(Audio::kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logInfo(std::string("no audio device, the game runs silent: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return makeVirtualAudio();
  }
  return std::make_unique<MixerAudio>();
}

}  // namespace engine
