#include "engine/audio/opening_audio.hpp"

#include <filesystem>
#include <string>

#include "engine/audio/sound_data.hpp"
#include "engine/core/log.hpp"

namespace engine {

// A sound asked for before the device was open, loaded from it once it is.
struct LateSound final : SoundData {
  LateSound(std::string file, bool streamed) : SoundData(std::move(file)), stream(streamed) {}
  bool stream;
  Sound loaded;
};

namespace {

Sound loadedOf(const Sound& sound) {
  const auto* late = dynamic_cast<const LateSound*>(sound.get());
  return late ? late->loaded : sound;
}

}  // namespace

OpeningAudio::OpeningAudio(std::function<std::unique_ptr<Audio>()> open) : open_(std::move(open)) {}

OpeningAudio::~OpeningAudio() = default;

void OpeningAudio::open() const {
  if (audio_) return;
  audio_ = open_();
  open_ = nullptr;
  for (const auto& weak : late_)
    if (const auto late = weak.lock()) late->loaded = late->stream ? audio_->loadStream(late->path) : audio_->loadSound(late->path);
}

Audio& OpeningAudio::audio() const {
  open();
  return *audio_;
}

Sound OpeningAudio::load(const std::string& path, bool stream) {
  if (audio_) return stream ? audio_->loadStream(path) : audio_->loadSound(path);
  if (!std::filesystem::is_regular_file(path)) {
    logError("the sound \"" + path + "\" could not be opened");
    return nullptr;
  }
  std::erase_if(late_, [](const auto& weak) { return weak.expired(); });
  auto late = std::make_shared<LateSound>(path, stream);
  late_.push_back(late);
  return late;
}

int OpeningAudio::play(const Sound& sound, const PlayOptions& options) {
  Audio& a = audio();
  return a.play(loadedOf(sound), options);
}

const SoundData* OpeningAudio::soundOn(int channel) const {
  const SoundData* sound = audio().soundOn(channel);
  for (const auto& weak : late_)
    if (const auto late = weak.lock(); late && sound && late->loaded.get() == sound) return late.get();
  return sound;
}

void OpeningAudio::update(double nowMs) {
  if (audio_) audio_->update(nowMs);
}

}  // namespace engine
