#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"

namespace engine {

struct LateSound;

// An audio device can take a tenth of a second and more to open. This audio leaves it closed until something needs
// it (a sound to play, a channel to ask about) or open() is called: a window's first frame need not wait for it.
// Sounds loaded meanwhile are handles that take their data from it once it is open; a missing file is told at once.
class OpeningAudio final : public Audio {
public:
  // `open` gives the audio once its device is open.
  explicit OpeningAudio(std::function<std::unique_ptr<Audio>()> open);
  ~OpeningAudio() override;

  void open() const;

  Sound loadSound(const std::string& path) override { return load(path, false); }
  Sound loadStream(const std::string& path) override { return load(path, true); }
  int play(const Sound& sound, const PlayOptions& options) override;
  void stop(int channel) override { audio().stop(channel); }
  void pause(int channel) override { audio().pause(channel); }
  void resume(int channel) override { audio().resume(channel); }
  bool isChannelActive(int channel) const override { return audio().isChannelActive(channel); }
  bool isChannelPaused(int channel) const override { return audio().isChannelPaused(channel); }
  bool isChannelPlaying(int channel) const override { return audio().isChannelPlaying(channel); }
  const SoundData* soundOn(int channel) const override;
  void reserveChannels(int count) override { audio().reserveChannels(count); }
  int reservedChannels() const override { return audio().reservedChannels(); }
  void setVolume(double volume, int channel) override { audio().setVolume(volume, channel); }
  double volume(int channel) const override { return audio().volume(channel); }
  void setMediaVolume(double volume) override { audio().setMediaVolume(volume); }
  double mediaVolume() const override { return audio().mediaVolume(); }
  // Nothing plays before the device is open: no frame opens it.
  void update(double nowMs) override;

private:
  Audio& audio() const;
  Sound load(const std::string& path, bool stream);
  mutable std::function<std::unique_ptr<Audio>()> open_;
  mutable std::unique_ptr<Audio> audio_;
  mutable std::vector<std::weak_ptr<LateSound>> late_;
};

}  // namespace engine
