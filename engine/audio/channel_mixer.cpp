#include "engine/audio/channel_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool inRange(int channel) { return channel >= 1 && channel <= Audio::kChannels; }

// NaN needs its own test because std::clamp would pass it through; 1.5 becomes 1.
double clampVolume(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

// Channel 0 visits 1 to 32 and a number out of range visits nothing, so stop(40) does nothing and
// the queries answer false.
template <class Fn>
void ChannelMixer::forChannels(int channel, Fn fn) const {
  if (channel == 0) {
    for (int c = 1; c <= kChannels; ++c) fn(c);
  } else if (inRange(channel)) {
    fn(channel);
  }
}

// With 4 channels reserved the search starts at 5; with all 32 reserved it finds none, and play()
// returns 0.
int ChannelMixer::firstFreeChannel() const {
  for (int c = reserved_ + 1; c <= kChannels; ++c)
    if (!active(c)) return c;
  return 0;
}

// The reset also sets run to 0, which no started sound has, since play() counts from 1.
std::function<void(int, bool)> ChannelMixer::release(int channel) {
  Channel& ch = channels_[channel];
  auto callback = std::move(ch.onComplete);
  ch = Channel{};
  return callback;
}

int ChannelMixer::play(const Sound& sound, const PlayOptions& options) {
  if (!sound) return 0;
  const int channel = options.channel == 0 ? firstFreeChannel() : options.channel;
  if (channel == 0) return 0;
  if (!inRange(channel)) {
    logError("there is no audio channel " + std::to_string(channel));
    return 0;
  }
  // As in SDL_mixer, a sound asked for on a busy channel replaces what plays there. The loop covers a
  // callback of the stopped sound that starts another one on the same channel.
  while (active(channel)) stop(channel);
  if (!startOutput(channel, sound, options.loops)) return 0;
  channels_[channel] = Channel{.sound = sound, .onComplete = options.onComplete, .paused = false, .run = ++runs_};
  return channel;
}

void ChannelMixer::stop(int channel) {
  std::vector<std::pair<int, std::function<void(int, bool)>>> stopped;
  forChannels(channel, [&](int c) {
    if (!active(c)) return;
    // Halting comes before the release because a backend may look up the channel's sound to choose
    // what to halt.
    haltOutput(c);
    stopped.emplace_back(c, release(c));
  });
  // Every channel is free before the first callback runs: one may start a sound on any of them.
  for (auto& [c, callback] : stopped)
    if (callback) callback(c, false);
}

void ChannelMixer::pause(int channel) {
  forChannels(channel, [&](int c) {
    // A second pause must not reach the backend: one that stores end minus now would turn 400 ms
    // left into 300 if asked again 100 ms later.
    if (!active(c) || channels_[c].paused) return;
    pauseOutput(c);
    channels_[c].paused = true;
  });
}

void ChannelMixer::resume(int channel) {
  forChannels(channel, [&](int c) {
    if (!active(c) || !channels_[c].paused) return;
    resumeOutput(c);
    channels_[c].paused = false;
  });
}

bool ChannelMixer::isChannelActive(int channel) const {
  bool any = false;
  forChannels(channel, [&](int c) { any = any || active(c); });
  return any;
}

bool ChannelMixer::isChannelPaused(int channel) const {
  bool any = false;
  forChannels(channel, [&](int c) { any = any || (active(c) && channels_[c].paused); });
  return any;
}

bool ChannelMixer::isChannelPlaying(int channel) const {
  bool any = false;
  forChannels(channel, [&](int c) { any = any || (active(c) && !channels_[c].paused); });
  return any;
}

const SoundData* ChannelMixer::soundOn(int channel) const {
  return channel >= 1 && channel <= kChannels ? channels_[channel].sound.get() : nullptr;
}

void ChannelMixer::reserveChannels(int count) { reserved_ = std::clamp(count, 0, kChannels); }

void ChannelMixer::setVolume(double volume, int channel) {
  if (channel != 0 && !inRange(channel)) {
    logError("there is no audio channel " + std::to_string(channel));
    return;
  }
  // Slot 0 is the master, so changing it reapplies every channel's product: 0.5 under a master of
  // 0.5 gives 0.25.
  volumes_[channel] = clampVolume(volume);
  forChannels(channel, [&](int c) { applyGain(c, gain(c)); });
}

double ChannelMixer::volume(int channel) const {
  return channel == 0 || inRange(channel) ? volumes_[channel] : 0.0;
}

void ChannelMixer::setMediaVolume(double volume) { mediaVolume_ = clampVolume(volume); }

void ChannelMixer::update(double nowMs) {
  lastUpdateMs_ = nowMs;
  settle(nowMs);
  std::vector<std::pair<int, std::uint64_t>> ended;
  for (int c = 1; c <= kChannels; ++c)
    if (active(c) && !channels_[c].paused && outputEnded(c, nowMs)) ended.emplace_back(c, channels_[c].run);
  // An earlier callback may have stopped or replaced a later channel: only the same run still completes.
  for (auto [c, run] : ended) {
    if (channels_[c].run != run) continue;
    if (auto callback = release(c)) callback(c, true);
  }
}

}  // namespace engine
