#include "engine/audio/sample_mixer.hpp"

#include "engine/core/log.hpp"

namespace engine {

SampleMixer::SampleMixer(int width, int rate) : width_(width), mix_(width, rate), limiter_(width, rate) {}

void SampleMixer::mixBlock(float* block, std::size_t frames) {
  const std::lock_guard held(lock_);
  mix_.process(block, frames);
  limiter_.process(block, frames * static_cast<std::size_t>(width_));
}

bool SampleMixer::startOutput(int channel, const Sound& sound, int loops) {
  if (isStream(*sound)) {
    // The one stream moves to this channel.
    for (int c = 1; c <= kChannels; ++c)
      if (c != channel && soundOn(c) && isStream(*soundOn(c))) stop(c);
    return startStream(channel, sound, loops);
  }
  auto pcm = pcmOf(sound);
  if (!pcm) return false;
  const std::lock_guard held(lock_);
  mix_.start(channel, std::move(*pcm), loops, static_cast<float>(gain(channel)));
  return true;
}

bool SampleMixer::startStream(int channel, const Sound& sound, int loops) {
  if (stream_ == Stream::Stopping) {
    waiting_ = Waiting{channel, sound, loops};
    return true;
  }
  // At full gain before it plays: the blocks in between hold no stream yet, and it begins on a zero crossing.
  {
    const std::lock_guard held(lock_);
    mix_.startStream(static_cast<float>(gain(channel)));
  }
  if (!playStream(*sound, loops)) return false;
  playing_ = sound;
  stream_ = Stream::Playing;
  streamChannel_ = channel;
  return true;
}

void SampleMixer::haltOutput(int channel) {
  if (waiting_ && waiting_->channel == channel) {
    waiting_.reset();
    return;
  }
  const std::lock_guard held(lock_);
  if (channel != streamChannel_) {
    mix_.stop(channel);
    return;
  }
  mix_.fadeStream(true);
  stream_ = Stream::Stopping;
  streamChannel_ = 0;
}

void SampleMixer::pauseOutput(int channel) {
  if (waiting_ && waiting_->channel == channel) return;  // it waits for the resume to start
  const std::lock_guard held(lock_);
  if (channel != streamChannel_) {
    mix_.pause(channel);
    return;
  }
  mix_.fadeStream(true);
  stream_ = stream_ == Stream::Paused ? Stream::Paused : Stream::Pausing;
}

void SampleMixer::resumeOutput(int channel) {
  if (waiting_ && waiting_->channel == channel) return;
  // The stream runs again before it fades in, so that the fade starts on what it plays.
  if (channel == streamChannel_ && stream_ == Stream::Paused) resumeStream();
  const std::lock_guard held(lock_);
  if (channel != streamChannel_) {
    mix_.resume(channel);
    return;
  }
  mix_.fadeStream(false);
  stream_ = Stream::Playing;
}

bool SampleMixer::outputEnded(int channel, double) {
  if (waiting_ && waiting_->channel == channel) return false;
  if (channel == streamChannel_) {
    if (streamRunning()) return false;
    // Run out by itself: the channel is free for whatever comes next.
    streamChannel_ = 0;
    stream_ = Stream::None;
    playing_.reset();
    return true;
  }
  const std::lock_guard held(lock_);
  return mix_.ended(channel);
}

void SampleMixer::applyGain(int channel, double g) {
  const std::lock_guard held(lock_);
  if (channel == streamChannel_)
    mix_.setStreamGain(static_cast<float>(g));
  else
    mix_.setGain(channel, static_cast<float>(g));
}

void SampleMixer::settle(double) {
  bool silent = false;
  {
    const std::lock_guard held(lock_);
    mix_.collect();
    silent = mix_.streamSilent();
  }
  if (!silent) return;
  if (stream_ == Stream::Pausing) {
    pauseStream();
    stream_ = Stream::Paused;
  } else if (stream_ == Stream::Stopping) {
    haltStream();
    stream_ = Stream::None;
    playing_.reset();
  }
  // A stream whose channel was paused before it could start waits for the resume.
  if (stream_ != Stream::None || !waiting_ || isChannelPaused(waiting_->channel)) return;
  Waiting next = std::move(*waiting_);
  waiting_.reset();
  if (!startStream(next.channel, next.sound, next.loops)) stop(next.channel);
}

}  // namespace engine
