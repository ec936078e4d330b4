#include "engine/audio/voice_mix.hpp"

#include <algorithm>

namespace engine {

void VoiceMix::Ramp::step(float by) { now = now < target ? std::min(target, now + by) : std::max(target, now - by); }

VoiceMix::VoiceMix(int width, int rate)
    : width_(std::max(1, width)), step_(static_cast<float>(1000.0 / (kRampMs * std::max(1, rate)))) {}

VoiceMix::Voice* VoiceMix::voiceOf(int channel) {
  for (Voice& v : voices_)
    if (v.used && v.channel == channel) return &v;
  return nullptr;
}

const VoiceMix::Voice* VoiceMix::voiceOf(int channel) const { return const_cast<VoiceMix*>(this)->voiceOf(channel); }

void VoiceMix::start(int channel, Pcm pcm, int loops, float gain) {
  stop(channel);
  auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
  // Every slot taken: the quietest of those fading out is cut short.
  if (slot == voices_.end())
    slot = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
      return (a.channel == 0 ? a.gain.now : 2.0f) < (b.channel == 0 ? b.gain.now : 2.0f);
    });
  // A sound begins at its own start, which lies on a zero crossing: it needs no ramp of its own.
  const bool empty = pcm.frames == 0;
  *slot = Voice{.used = true, .channel = channel, .pcm = std::move(pcm), .loops = loops, .level = gain,
                .done = empty, .gain = {gain, gain}};
}

void VoiceMix::stop(int channel) {
  if (Voice* v = voiceOf(channel)) {
    v->channel = 0;
    v->gain.target = 0;
  }
}

void VoiceMix::pause(int channel) {
  if (Voice* v = voiceOf(channel)) {
    v->paused = true;
    v->gain.target = 0;
  }
}

void VoiceMix::resume(int channel) {
  if (Voice* v = voiceOf(channel)) {
    v->paused = false;
    v->gain.target = v->level;
  }
}

void VoiceMix::setGain(int channel, float gain) {
  if (Voice* v = voiceOf(channel)) {
    v->level = gain;
    if (!v->paused) v->gain.target = gain;
  }
}

bool VoiceMix::ended(int channel) const {
  const Voice* v = voiceOf(channel);
  return !v || v->done;
}

void VoiceMix::collect() {
  for (Voice& v : voices_)
    if (v.used && v.done) v = Voice{};
}

void VoiceMix::startStream(float gain) {
  streamLevel_ = gain;
  streamOut_ = false;
  stream_ = {gain, gain};
}

void VoiceMix::fadeStream(bool out) {
  streamOut_ = out;
  stream_.target = out ? 0 : streamLevel_;
}

void VoiceMix::setStreamGain(float gain) {
  streamLevel_ = gain;
  if (!streamOut_) stream_.target = gain;
}

bool VoiceMix::streamSilent() const { return streamOut_ && stream_.now == 0; }

void VoiceMix::play(Voice& v, float* block, std::size_t frames) {
  const auto width = static_cast<std::size_t>(width_);
  for (std::size_t f = 0; f < frames && !v.done; ++f) {
    v.gain.step(step_);
    if (v.gain.now == 0 && v.gain.target == 0) {
      if (v.channel == 0) v.done = true;
      if (v.channel == 0 || v.paused) return;  // a paused voice holds its place until it is resumed
    }
    const float* in = v.pcm.samples + v.at * width;
    float* out = block + f * width;
    for (std::size_t c = 0; c < width; ++c) out[c] += in[c] * v.gain.now;
    if (++v.at < v.pcm.frames) continue;
    v.at = 0;
    if (v.loops == 0)
      v.done = true;
    else if (v.loops > 0)
      --v.loops;
  }
}

void VoiceMix::process(float* block, std::size_t frames) {
  const auto width = static_cast<std::size_t>(width_);
  for (std::size_t f = 0; f < frames; ++f) {
    stream_.step(step_);
    for (std::size_t c = 0; c < width; ++c) block[f * width + c] *= stream_.now;
  }
  for (Voice& v : voices_)
    if (v.used && !v.done) play(v, block, frames);
}

}  // namespace engine
