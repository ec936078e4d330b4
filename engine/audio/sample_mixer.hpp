#pragma once
#include <mutex>
#include <optional>

#include "engine/audio/channel_mixer.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/audio/voice_mix.hpp"

namespace engine {

// The channels of a backend that hears its sounds: effects are mixed here (VoiceMix), and the one music
// stream, which the backend decodes into each block first, is bound to the channel it was asked for. A pause
// or a stop of the stream fades it out first and only then pauses or halts it; a stream asked for while the
// last one still fades out starts once that one is silent, at the next update.
class SampleMixer : public ChannelMixer {
protected:
  SampleMixer(int width, int rate);

  // The samples of an effect, in the device's layout; none for a stream (or with an error logged).
  virtual std::optional<VoiceMix::Pcm> pcmOf(const Sound& sound) = 0;
  virtual bool isStream(const SoundData& sound) const = 0;
  // The backend's one stream. playStream returns false (having logged why) when it does not start.
  virtual bool playStream(SoundData& sound, int loops) = 0;
  virtual void pauseStream() = 0;
  virtual void resumeStream() = 0;
  virtual void haltStream() = 0;
  virtual bool streamRunning() const = 0;  // started and not run out

  // One block, on the audio thread: the stream already in it, the effects added, then the limiter.
  void mixBlock(float* block, std::size_t frames);
  void settle(double nowMs) override;

private:
  struct Waiting {
    int channel;
    Sound sound;
    int loops;
  };
  // What was asked of the stream, which the backend carries out once the stream is silent.
  enum class Stream { None, Playing, Pausing, Paused, Stopping };

  bool startOutput(int channel, const Sound& sound, int loops) final;
  void haltOutput(int channel) final;
  void pauseOutput(int channel) final;
  void resumeOutput(int channel) final;
  bool outputEnded(int channel, double nowMs) final;
  void applyGain(int channel, double gain) final;
  bool startStream(int channel, const Sound& sound, int loops);

  // Taken by the audio thread for each block and by the event loop for each change of the mix, never while
  // the backend's stream is asked to do something (the backend takes a lock of its own for that).
  std::mutex lock_;
  int width_;
  VoiceMix mix_;
  Limiter limiter_;
  Stream stream_ = Stream::None;
  int streamChannel_ = 0;
  // The stream's sound, held until it is halted: its channel lets go of it at the stop, and a backend's stream
  // freed while it fades out would be cut off there.
  Sound playing_;
  std::optional<Waiting> waiting_;
};

}  // namespace engine
