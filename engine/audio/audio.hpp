#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A loaded effect or an opened music stream. Null when the file was missing or could not be decoded:
// playing it does nothing (an error was logged when it was loaded).
struct SoundData;
using Sound = std::shared_ptr<SoundData>;

struct PlayOptions {
  int channel = 0;  // 1..32; 0 picks the first free channel that is not reserved
  int loops = 0;    // extra runs after the first; -1 repeats until stopped
  // Called on the event loop when the sound ends (completed true) or is stopped (completed false).
  std::function<void(int channel, bool completed)> onComplete;
};

// 32 channels numbered from 1, output at 44100 Hz. Volumes run 0..1; the master volume scales every channel.
class Audio {
public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 44100;
  virtual ~Audio() = default;

  virtual Sound loadSound(const std::string& path) = 0;   // whole into memory
  virtual Sound loadStream(const std::string& path) = 0;  // streamed from the file while it plays

  // Returns the channel used, or 0 when nothing was played.
  virtual int play(const Sound& sound, const PlayOptions& options) = 0;
  virtual void stop(int channel) = 0;  // 0: every channel
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;

  // Channel 0 asks about any channel.
  virtual bool isChannelActive(int channel) const = 0;  // playing or paused
  virtual bool isChannelPaused(int channel) const = 0;
  virtual bool isChannelPlaying(int channel) const = 0;
  // The sound a channel holds while it is active; null for a free channel or one out of range.
  virtual const SoundData* soundOn(int channel) const = 0;

  virtual void reserveChannels(int count) = 0;  // channels 1..count are used only when asked for by number
  virtual int reservedChannels() const = 0;

  virtual void setVolume(double volume, int channel = 0) = 0;  // 0: the master volume
  virtual double volume(int channel = 0) const = 0;
  // The phone's media volume. The desktop has no system mixer to hand it to: it is only kept.
  virtual void setMediaVolume(double volume) = 0;
  virtual double mediaVolume() const = 0;

  // Once per frame on the event loop: ends sounds whose time is up and runs their completion callbacks.
  virtual void update(double nowMs) = 0;
};

// The virtual mixer of headless runs: knows each sound's length and ends it on the frame clock.
std::unique_ptr<Audio> makeVirtualAudio();
// Real sound through SDL_mixer; falls back to the virtual mixer (silence) when no device opens.
std::unique_ptr<Audio> makeMixerAudio();

}  // namespace engine
