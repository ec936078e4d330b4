#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "engine/audio/sample_mixer.hpp"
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
  Mix_Chunk* chunk = nullptr;  // an effect, whole in memory in the device's float layout
  Mix_Music* music = nullptr;  // a stream, read from its file as it plays
};

struct DeviceLayout {
  int width = 2, rate = Audio::kRate;
};

DeviceLayout deviceLayout() {
  DeviceLayout layout;
  Uint16 format = 0;
  Mix_QuerySpec(&layout.rate, &format, &layout.width);
  return layout;
}

// SDL_mixer opens the device in float samples, loads and converts the effects and decodes the one music stream
// into each block; the effects are mixed over it after, in the post-mix, sample by sample, with the limiter
// last. Ends are found by asking from update(): game code never runs on the audio thread.
class MixerAudio final : public SampleMixer {
public:
  explicit MixerAudio(DeviceLayout layout) : SampleMixer(layout.width, layout.rate), width_(layout.width) {
    Mix_VolumeMusic(MIX_MAX_VOLUME);  // the stream's gain is the mix's to ramp
    Mix_SetPostMix(&MixerAudio::postMix, this);
  }

  ~MixerAudio() override {
    Mix_SetPostMix(nullptr, nullptr);
    // Callbacks of what still plays are dropped: the game is going away.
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

  static MixerSound* own(SoundData& data) {
    auto* sound = dynamic_cast<MixerSound*>(&data);
    if (!sound) logError("the sound \"" + data.path + "\" belongs to another mixer");
    return sound;
  }

  std::optional<VoiceMix::Pcm> pcmOf(const Sound& data) override {
    const MixerSound* sound = own(*data);
    if (!sound || !sound->chunk) return std::nullopt;
    return VoiceMix::Pcm{.samples = reinterpret_cast<const float*>(sound->chunk->abuf),
                         .frames = sound->chunk->alen / sizeof(float) / static_cast<std::size_t>(width_),
                         .owner = data};
  }

  bool isStream(const SoundData& data) const override {
    const auto* sound = dynamic_cast<const MixerSound*>(&data);
    return sound && sound->music;
  }

  bool playStream(SoundData& data, int loops) override {
    MixerSound* sound = own(data);
    // Mix_PlayMusic counts plays, not extra runs.
    if (sound && Mix_PlayMusic(sound->music, loops < 0 ? -1 : loops + 1) == 0) return true;
    logError("the sound \"" + data.path + "\" could not be played: " + Mix_GetError());
    return false;
  }
  void pauseStream() override { Mix_PauseMusic(); }
  void resumeStream() override { Mix_ResumeMusic(); }
  void haltStream() override { Mix_HaltMusic(); }
  bool streamRunning() const override { return Mix_PlayingMusic(); }

  // On the audio thread, which alone runs the mix once it is installed.
  static void postMix(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    audio->mixBlock(reinterpret_cast<float*>(stream),
                    static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(audio->width_));
  }

  int width_;
  std::vector<std::weak_ptr<MixerSound>> loaded_;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logInfo(std::string("no audio device, the game runs silent: ") + SDL_GetError());
    return makeVirtualAudio();
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // SDL converts float samples to whatever the device takes; the mix is summed and limited in float.
  if (Mix_OpenAudio(Audio::kRate, AUDIO_F32SYS, 2, 1024) != 0) {
    logInfo(std::string("no audio device, the game runs silent: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return makeVirtualAudio();
  }
  return std::make_unique<MixerAudio>(deviceLayout());
}

}  // namespace engine
