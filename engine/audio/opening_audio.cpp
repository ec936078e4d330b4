#include "engine/audio/opening_audio.hpp"

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/sound_data.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// A sound asked for before the device was open, loaded from it once it is.
struct LateSound final : SoundData {
  LateSound(std::string file, bool streamed) : SoundData(std::move(file)), stream(streamed) {}
  bool stream;
  Sound loaded;
};

class OpeningAudio final : public Audio {
public:
  explicit OpeningAudio(std::function<std::unique_ptr<Audio>()> open)
      : opening_(std::async(std::launch::async, std::move(open))) {}

  Sound loadSound(const std::string& path) override { return load(path, false); }
  Sound loadStream(const std::string& path) override { return load(path, true); }

  int play(const Sound& sound, const PlayOptions& options) override {
    Audio& a = audio();
    return a.play(loadedOf(sound), options);
  }
  void stop(int channel) override { audio().stop(channel); }
  void pause(int channel) override { audio().pause(channel); }
  void resume(int channel) override { audio().resume(channel); }

  bool isChannelActive(int channel) const override { return audio().isChannelActive(channel); }
  bool isChannelPaused(int channel) const override { return audio().isChannelPaused(channel); }
  bool isChannelPlaying(int channel) const override { return audio().isChannelPlaying(channel); }
  const SoundData* soundOn(int channel) const override {
    const SoundData* sound = audio().soundOn(channel);
    for (const auto& weak : late_)
      if (const auto late = weak.lock(); late && sound && late->loaded.get() == sound) return late.get();
    return sound;
  }

  void reserveChannels(int count) override { audio().reserveChannels(count); }
  int reservedChannels() const override { return audio().reservedChannels(); }
  void setVolume(double volume, int channel) override { audio().setVolume(volume, channel); }
  double volume(int channel) const override { return audio().volume(channel); }
  void setMediaVolume(double volume) override { audio().setMediaVolume(volume); }
  double mediaVolume() const override { return audio().mediaVolume(); }

  // Nothing plays before the device is open: no frame waits for it here.
  void update(double nowMs) override {
    if (open()) audio().update(nowMs);
  }

private:
  bool open() const { return audio_ || opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

  Audio& audio() const {
    if (!audio_) {
      audio_ = opening_.get();
      for (const auto& weak : late_)
        if (const auto late = weak.lock()) late->loaded = late->stream ? audio_->loadStream(late->path) : audio_->loadSound(late->path);
    }
    return *audio_;
  }

  Sound load(const std::string& path, bool stream) {
    if (open()) return stream ? audio().loadStream(path) : audio().loadSound(path);
    if (!std::filesystem::is_regular_file(path)) {
      logError("the sound \"" + path + "\" could not be opened");
      return nullptr;
    }
    std::erase_if(late_, [](const auto& weak) { return weak.expired(); });
    auto late = std::make_shared<LateSound>(path, stream);
    late_.push_back(late);
    return late;
  }

  static Sound loadedOf(const Sound& sound) {
    const auto* late = dynamic_cast<const LateSound*>(sound.get());
    return late ? late->loaded : sound;
  }

  mutable std::future<std::unique_ptr<Audio>> opening_;
  mutable std::unique_ptr<Audio> audio_;
  mutable std::vector<std::weak_ptr<LateSound>> late_;
};

}  // namespace

std::unique_ptr<Audio> openInBackground(std::function<std::unique_ptr<Audio>()> open) {
  return std::make_unique<OpeningAudio>(std::move(open));
}

}  // namespace engine
