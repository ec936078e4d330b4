#include "tests/support/rendered_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace testing_support {
namespace {

struct RenderedSound final : engine::SoundData, std::enable_shared_from_this<RenderedSound> {
  RenderedSound(std::string path, std::vector<float> samples, bool isStream)
      : SoundData(std::move(path)), pcm(std::move(samples)), stream(isStream) {}
  std::vector<float> pcm;
  bool stream;
};

// SDL_mixer converts what it loads to the device it has open: a dummy one in this layout, counted open.
struct DecoderOpen {
  DecoderOpen() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(engine::Audio::kRate, AUDIO_F32SYS, RenderedAudio::kWidth, 1024) != 0)
      engine::logError(std::string("the sounds can't be decoded: ") + SDL_GetError());
  }
  ~DecoderOpen() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

}  // namespace

RenderedAudio::RenderedAudio(std::vector<std::string> heard) : SampleMixer(kWidth, Audio::kRate), heard_(std::move(heard)) {}

std::vector<float> RenderedAudio::decode(const std::string& path) {
  const DecoderOpen open;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return {};
  const auto* samples = reinterpret_cast<const float*>(chunk->abuf);
  std::vector<float> pcm(samples, samples + chunk->alen / sizeof(float));
  Mix_FreeChunk(chunk);
  return pcm;
}

engine::Sound RenderedAudio::load(const std::string& path, bool stream) {
  std::vector<float> pcm = decode(path);
  if (pcm.empty()) {
    engine::logError("the sound \"" + path + "\" could not be decoded: " + Mix_GetError());
    return nullptr;
  }
  if (std::none_of(heard_.begin(), heard_.end(), [&](const std::string& end) { return path.ends_with(end); }))
    std::fill(pcm.begin(), pcm.end(), 0.0f);
  return std::make_shared<RenderedSound>(path, std::move(pcm), stream);
}

std::optional<engine::VoiceMix::Pcm> RenderedAudio::pcmOf(const engine::Sound& sound) {
  const auto* s = dynamic_cast<const RenderedSound*>(sound.get());
  if (!s || s->stream) return std::nullopt;
  return engine::VoiceMix::Pcm{.samples = s->pcm.data(), .frames = s->pcm.size() / kWidth, .owner = sound};
}

bool RenderedAudio::isStream(const engine::SoundData& sound) const {
  const auto* s = dynamic_cast<const RenderedSound*>(&sound);
  return s && s->stream;
}

bool RenderedAudio::playStream(engine::SoundData& sound, int loops) {
  auto* s = dynamic_cast<RenderedSound*>(&sound);
  if (!s) return false;
  stream_ = {.sound = s->weak_from_this(), .at = 0, .loops = loops, .running = true, .paused = false};
  return true;
}

bool RenderedAudio::streamRunning() const { return stream_.running && !stream_.sound.expired(); }

// As SDL_mixer writes its stream into a block before the effects come.
void RenderedAudio::feedStream(float* block, std::size_t frames) {
  // SDL_mixer halts the music it is playing when it is freed.
  const auto sound = stream_.sound.lock();
  if (!sound || !stream_.running || stream_.paused) return;
  const std::vector<float>& pcm = static_cast<const RenderedSound&>(*sound).pcm;
  for (std::size_t f = 0; f < frames && stream_.running; ++f) {
    std::copy_n(pcm.begin() + static_cast<std::ptrdiff_t>(stream_.at), kWidth, block + f * kWidth);
    stream_.at += kWidth;
    if (stream_.at < pcm.size()) continue;
    stream_.at = 0;
    if (stream_.loops == 0)
      stream_.running = false;
    else if (stream_.loops > 0)
      --stream_.loops;
  }
}

// The device takes blocks on its own time; here they are taken up to the frame's time at each update.
void RenderedAudio::settle(double nowMs) {
  const auto due = static_cast<std::size_t>(std::llround(nowMs * Audio::kRate / 1000)) * kWidth;
  while (out_.size() < due) {
    const std::size_t frames = std::min(kBlockFrames, (due - out_.size()) / kWidth);
    std::vector<float> block(frames * kWidth, 0.0f);
    feedStream(block.data(), frames);
    mixBlock(block.data(), frames);
    out_.insert(out_.end(), block.begin(), block.end());
  }
  SampleMixer::settle(nowMs);
}

}  // namespace testing_support
