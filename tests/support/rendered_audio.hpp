#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sample_mixer.hpp"

namespace testing_support {

// The game's sound as a device would play it, rendered on the game's clock: the files decoded whole by
// SDL_mixer (float stereo at 44100 Hz, on its dummy driver), the music fed in as SDL_mixer feeds its stream,
// and the effects mixed over it by the engine's own mixer. Every sample is kept.
class RenderedAudio final : public engine::SampleMixer {
public:
  static constexpr int kWidth = 2;
  static constexpr std::size_t kBlockFrames = 1024;

  // Only the files whose names end as one of `heard` sound; the others play silence of their own length.
  explicit RenderedAudio(std::vector<std::string> heard);

  engine::Sound loadSound(const std::string& path) override { return load(path, false); }
  engine::Sound loadStream(const std::string& path) override { return load(path, true); }

  // Interleaved left and right, from the start of the run.
  const std::vector<float>& samples() const { return out_; }
  // A file decoded as this mixer plays it.
  static std::vector<float> decode(const std::string& path);

private:
  struct Stream {
    std::weak_ptr<const engine::SoundData> sound;
    std::size_t at = 0;
    int loops = 0;
    bool running = false, paused = false;
  };

  engine::Sound load(const std::string& path, bool stream);
  std::optional<engine::VoiceMix::Pcm> pcmOf(const engine::Sound& sound) override;
  bool isStream(const engine::SoundData& sound) const override;
  bool playStream(engine::SoundData& sound, int loops) override;
  void pauseStream() override { stream_.paused = true; }
  void resumeStream() override { stream_.paused = false; }
  void haltStream() override { stream_.running = false; }
  bool streamRunning() const override;
  void settle(double nowMs) override;
  void feedStream(float* block, std::size_t frames);

  std::vector<std::string> heard_;
  Stream stream_;
  std::vector<float> out_;
};

}  // namespace testing_support
