// The game's loudest moments: effects over the music at the volumes the sound bank gives its channels,
// summed as the mixer sums float samples and passed through the mixer's limiter.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/asset_list.hpp"
#include "shell/sfx.hpp"
#include "tests/support/game_harness.hpp"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr const char* kSizzle = "audio/fxComida5.mp3";

// Interleaved stereo floats, as the mixer holds a loaded sound.
using Pcm = std::vector<float>;

std::size_t loudestFrame(const Pcm& pcm) {
  const auto it = std::max_element(pcm.begin(), pcm.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  return static_cast<std::size_t>(it - pcm.begin()) / kChannels;
}

float peak(const Pcm& pcm) { return pcm.empty() ? 0 : std::abs(pcm[loudestFrame(pcm) * kChannels]); }

// Mean square of the loudest 400 ms, in dB: what is heard when the sound is at its loudest.
double loudness(const Pcm& pcm) {
  const std::size_t window = std::min<std::size_t>(pcm.size(), 2 * kRate * 2 / 5);
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    sum += static_cast<double>(pcm[i]) * pcm[i];
    if (i >= window) sum -= static_cast<double>(pcm[i - window]) * pcm[i - window];
    loudest = std::max(loudest, sum);
  }
  return 10 * std::log10(loudest / static_cast<double>(window));
}

class SoundMix : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_F32SYS, kChannels, 1024), 0) << Mix_GetError();
    for (std::string_view name : assets::sounds()) sounds_[std::string(name)] = decode(std::string(name));
    // The volumes are the sound bank's, set 100 ms after start-up.
    testing_support::Harness game;
    game.runFor(200);
    const engine::Audio& audio = game.rt().audio();
    for (int c = 1; c <= engine::Audio::kChannels; ++c) gains_[c] = audio.volume(c) * audio.volume(0);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static Pcm decode(const std::string& name) {
    Mix_Chunk* chunk = Mix_LoadWAV((std::filesystem::path(GLOMBLE_TEST_ASSET_DIR) / name).c_str());
    EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
    if (!chunk) return {};
    const auto* samples = reinterpret_cast<const float*>(chunk->abuf);
    Pcm pcm(samples, samples + chunk->alen / sizeof(float));
    Mix_FreeChunk(chunk);
    return pcm;
  }

  // The sound bank's effects (the files at the top level belong to the screens the game never opens).
  static std::vector<std::string> effects() {
    std::vector<std::string> names;
    for (const auto& [name, pcm] : sounds_)
      if (name.starts_with("audio/") && name != sfx::soundtrack1 && name != sfx::soundtrack2) names.push_back(name);
    return names;
  }

  // The music around its loudest moment, with each effect started so that its own loudest sample falls on the
  // music's: the worst the sounds can do together. Effects take channels as the sound bank hands them out.
  static Pcm stack(const std::string& track, const std::vector<std::string>& over) {
    const Pcm& music = sounds_.at(track);
    constexpr std::size_t kBefore = kRate, kAfter = 3 * kRate;
    const std::size_t at = std::max(loudestFrame(music), kBefore);
    Pcm mix(static_cast<std::size_t>((kBefore + kAfter) * kChannels), 0.0f);
    auto add = [&](const Pcm& sound, std::size_t soundFrame, double gain) {
      for (std::size_t f = 0; f < kBefore + kAfter; ++f) {
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(soundFrame + f) - static_cast<std::ptrdiff_t>(kBefore);
        if (from < 0 || static_cast<std::size_t>(from) * kChannels >= sound.size()) continue;
        for (int c = 0; c < kChannels; ++c) mix[f * kChannels + c] += static_cast<float>(sound[from * kChannels + c] * gain);
      }
    };
    add(music, at, gains_.at(1));
    int channel = 2;
    for (const std::string& name : over) {
      if (channel == 6) ++channel;  // the hum's own
      const int c = name == "audio/ufo.mp3" ? 6 : channel++;
      add(sounds_.at(name), loudestFrame(sounds_.at(name)), gains_.at(c));
    }
    return mix;
  }

  inline static std::map<std::string, Pcm> sounds_;
  inline static std::map<int, double> gains_;
};

TEST_F(SoundMix, EveryEffectAtOnceOverTheMusicClipsNoSample) {
  for (const char* track : {sfx::soundtrack1, sfx::soundtrack2}) {
    Pcm mix = stack(track, effects());
    ASSERT_GT(peak(mix), 1.0f) << "the stack must be too loud for the device unless something limits it";
    engine::Limiter limiter(kChannels, kRate);
    limiter.process(mix.data(), mix.size());
    EXPECT_LT(peak(mix), 1.0f) << track;
    EXPECT_GT(peak(mix), 0.8f) << track << ": limited, not silenced";
  }
}

TEST_F(SoundMix, AnyEffectOverTheMusicLeavesHeadroomWithoutTheLimiter) {
  for (const char* track : {sfx::soundtrack1, sfx::soundtrack2})
    for (const std::string& effect : effects()) EXPECT_LT(peak(stack(track, {effect})), 0.9f) << effect << " over " << track;
}

TEST_F(SoundMix, TheLevelStartSizzleIsNoLouderThanTheOtherEffects) {
  std::vector<double> others;
  for (const std::string& effect : effects())
    if (effect != kSizzle) others.push_back(loudness(sounds_.at(effect)));
  std::sort(others.begin(), others.end());
  const double median = others[others.size() / 2];
  EXPECT_LE(loudness(sounds_.at(kSizzle)), median + 1.0) << "the others' median is " << median << " dB";
}

}  // namespace
