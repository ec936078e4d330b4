#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/audio.hpp"
#include "engine/audio/sound_data.hpp"

namespace engine {

// The channel rules both backends share: numbering, reservation, volumes, replacing a busy channel, and when
// completion callbacks run (only from update() and stop(), always after the channel is free again, so a
// callback may start a new sound on it). A backend only moves its own output.
class ChannelMixer : public Audio {
public:
  int play(const Sound& sound, const PlayOptions& options) final;
  void stop(int channel) final;
  void pause(int channel) final;
  void resume(int channel) final;

  bool isChannelActive(int channel) const final;
  bool isChannelPaused(int channel) const final;
  bool isChannelPlaying(int channel) const final;
  const SoundData* soundOn(int channel) const final;

  void reserveChannels(int count) final;
  int reservedChannels() const final { return reserved_; }

  void setVolume(double volume, int channel = 0) final;
  double volume(int channel = 0) const final;
  void setMediaVolume(double volume) final;
  double mediaVolume() const final { return mediaVolume_; }

  void update(double nowMs) final;

protected:
  ChannelMixer() { volumes_.fill(1.0); }

  // The hooks get channels 1..kChannels only. startOutput returns false (having logged why) when nothing plays.
  virtual bool startOutput(int channel, const Sound& sound, int loops) = 0;
  virtual void haltOutput(int channel) = 0;
  virtual void pauseOutput(int channel) = 0;
  virtual void resumeOutput(int channel) = 0;
  // Asked on the event loop, for playing channels only: has the sound run out by itself?
  virtual bool outputEnded(int channel, double nowMs) = 0;
  virtual void applyGain(int channel, double gain) = 0;
  // First thing in every update(), before the ends are looked for: what the backend finishes on the event loop.
  virtual void settle(double /*nowMs*/) {}

  double gain(int channel) const { return volumes_[channel] * volumes_[0]; }
  double lastUpdateMs() const { return lastUpdateMs_; }

private:
  struct Channel {
    Sound sound;  // held while it plays, so a sound dropped by its owner plays to the end
    std::function<void(int channel, bool completed)> onComplete;
    bool paused = false;
    std::uint64_t run = 0;  // tells a sound from one that replaced it on the same channel
  };

  bool active(int channel) const { return channels_[channel].sound != nullptr; }
  int firstFreeChannel() const;
  // Frees the channel and hands back its callback, to be run once the channel's state is consistent.
  std::function<void(int, bool)> release(int channel);
  template <class Fn>
  void forChannels(int channel, Fn fn) const;

  std::array<Channel, kChannels + 1> channels_{};  // [0] unused: channels count from 1
  std::array<double, kChannels + 1> volumes_;      // [0] the master volume
  int reserved_ = 0;
  double mediaVolume_ = 1;
  double lastUpdateMs_ = 0;
  std::uint64_t runs_ = 0;
};

}  // namespace engine
