#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/audio/channel_mixer.hpp"
#include "engine/audio/sound_length.hpp"
#include "engine/core/core.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

struct VirtualSound final : SoundData {
  VirtualSound(std::string file, double length) : SoundData(std::move(file)), lengthMs(length) {}
  double lengthMs;  // one run
};

// Plays nothing; a sound lasts as long as its file would play, on the game's clock.
class VirtualAudio final : public ChannelMixer {
public:
  // Nothing streams here: both kinds only need the length.
  Sound loadSound(const std::string& path) override { return load(path); }
  Sound loadStream(const std::string& path) override { return load(path); }

private:
  struct Timing {
    double endMs = 0;
    double remainingMs = 0;  // while paused
  };

  static Sound load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      logError("the sound \"" + path + "\" could not be opened");
      return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto length = soundLengthMs(bytes);
    if (!length) {
      logError("the sound \"" + path + "\" is neither WAV nor MP3");
      return nullptr;
    }
    return std::make_shared<VirtualSound>(path, *length);
  }

  // Inside a run the frame's own time: a sound started by a timer before this frame's update still counts
  // from this frame.
  double now() const { return hasCore() ? core().nowMs() : lastUpdateMs(); }

  bool startOutput(int channel, const Sound& sound, int loops) override {
    const auto* v = dynamic_cast<const VirtualSound*>(sound.get());
    if (!v) {
      logError("the sound \"" + sound->path + "\" belongs to another mixer");
      return false;
    }
    timing_[channel].endMs =
        loops < 0 ? std::numeric_limits<double>::infinity() : now() + v->lengthMs * (loops + 1);
    return true;
  }
  void haltOutput(int) override {}
  void pauseOutput(int channel) override { timing_[channel].remainingMs = timing_[channel].endMs - now(); }
  void resumeOutput(int channel) override { timing_[channel].endMs = now() + timing_[channel].remainingMs; }
  bool outputEnded(int channel, double nowMs) override { return nowMs + kTimeEpsilonMs >= timing_[channel].endMs; }
  void applyGain(int, double) override {}

  std::array<Timing, kChannels + 1> timing_{};
};

}  // namespace

std::unique_ptr<Audio> makeVirtualAudio() { return std::make_unique<VirtualAudio>(); }

}  // namespace engine
