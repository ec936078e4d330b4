#pragma once
#include <array>
#include <cstddef>
#include <memory>

namespace engine {

// The sum the device plays, one block at a time on the audio thread: the music stream, already in the block
// when it comes, and every effect added over it at its channel's gain. No gain ever jumps: a pause, a
// resume, a stop or a change of volume moves it in a straight line over kRampMs, so that no wave is cut off
// or taken up again in mid-swing (a click). A paused effect holds its place once it is silent, a stopped
// one goes once it is; the stream's own pause and stop are the backend's to carry out once it is silent.
class VoiceMix {
public:
  static constexpr double kRampMs = 5;

  // A loaded effect: interleaved float frames in the device's own layout.
  struct Pcm {
    const float* samples = nullptr;
    std::size_t frames = 0;
    std::shared_ptr<const void> owner;  // keeps the samples while they sound; let go on the event loop
  };

  VoiceMix(int width, int rate);  // samples per frame, frames per second

  // ---- The event loop's side, while the audio thread is held off.
  void start(int channel, Pcm pcm, int loops, float gain);  // loops: extra runs, -1 for ever
  void stop(int channel);
  void pause(int channel);
  void resume(int channel);
  void setGain(int channel, float gain);
  bool ended(int channel) const;  // ran out by itself
  // Lets go of the effects that are done, so that no sound is freed on the audio thread.
  void collect();

  void startStream(float gain);
  void fadeStream(bool out);  // out for a pause or a stop, back in for a resume
  void setStreamGain(float gain);
  bool streamSilent() const;  // faded out all the way

  // ---- The audio thread's side: `frames` frames, the stream already in them.
  void process(float* block, std::size_t frames);

private:
  struct Ramp {
    float now = 0, target = 0;
    void step(float by);
  };
  struct Voice {
    bool used = false;
    int channel = 0;  // 0 once stopped: it only fades out
    Pcm pcm;
    std::size_t at = 0;  // the next frame
    int loops = 0;
    float level = 1;  // the channel's gain
    bool paused = false;
    bool done = false;  // ran out, or faded out after a stop
    Ramp gain;
  };
  static constexpr int kVoices = 64;  // every channel, and as many fading out

  Voice* voiceOf(int channel);
  const Voice* voiceOf(int channel) const;
  void play(Voice& v, float* block, std::size_t frames);

  int width_;
  float step_;  // the change of gain in one frame
  std::array<Voice, kVoices> voices_{};
  Ramp stream_;
  float streamLevel_ = 1;
  bool streamOut_ = false;
};

}  // namespace engine
