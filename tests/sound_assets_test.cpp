// Every sound the game names must be in the built asset folder, decode, and sound like something:
// a plausible length, no clipping, no dead air, and loops that join without a seam.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/asset_list.hpp"
#include "shell/sfx.hpp"

namespace {

const std::filesystem::path kAssetDir = GLOMBLE_TEST_ASSET_DIR;

// The sounds that play looping without end: the two tracks, and the hum held on channel 6.
const std::set<std::string> kLoops{sfx::soundtrack1, sfx::soundtrack2, "audio/ufo.mp3"};
const std::set<std::string> kMusic{sfx::soundtrack1, sfx::soundtrack2};

std::vector<std::string> soundNames() {
  std::vector<std::string> names;
  for (const auto& name : assets::sounds()) names.emplace_back(name);
  return names;
}

std::vector<std::string> loopNames() {
  std::vector<std::string> names;
  for (const std::string& name : soundNames()) {
    if (kLoops.contains(name)) names.push_back(name);
  }
  return names;
}

// Decoded as the mixer would play it: 16-bit mono at the mixer's rate.
struct Decoded {
  std::vector<std::int16_t> samples;
  int rate = 0;

  double seconds() const { return static_cast<double>(samples.size()) / rate; }
  std::size_t frames(double seconds) const { return static_cast<std::size_t>(seconds * rate); }

  double rms(std::size_t from, std::size_t count) const {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count));
  }
  int peak() const {
    int top = 0;
    for (std::int16_t s : samples) top = std::max(top, std::abs(static_cast<int>(s)));
    return top;
  }
};

class SoundAsset : public ::testing::TestWithParam<std::string> {
protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    ASSERT_EQ(format, AUDIO_S16SYS);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Fails the test when the file is missing or does not decode.
  static Decoded decode(const std::string& name) {
    const std::filesystem::path path = kAssetDir / name;
    Decoded out{.samples = {}, .rate = rate_};
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path << " was not generated";
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
    if (chunk == nullptr) return out;
    const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / sizeof(std::int16_t) / static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < frames; ++i) out.samples.push_back(pcm[i * static_cast<std::size_t>(channels_)]);
    Mix_FreeChunk(chunk);
    return out;
  }

  inline static int rate_ = 0;
  inline static int channels_ = 0;
};

class LoopingSound : public SoundAsset {};

constexpr double kSilentRms = 100.0;  // about -50 dBFS

TEST_P(SoundAsset, DecodesToAPlausibleLength) {
  const Decoded sound = decode(GetParam());
  if (kMusic.contains(GetParam())) {
    EXPECT_GE(sound.seconds(), 30.0);
  } else {
    EXPECT_GE(sound.seconds(), 0.05);
    EXPECT_LE(sound.seconds(), 5.0);
  }
}

TEST_P(SoundAsset, IsNeitherClippedNorQuiet) {
  const Decoded sound = decode(GetParam());
  ASSERT_FALSE(sound.samples.empty());
  // At most about 6 dB under full scale (MP3 may overshoot a little), so that effects over the music leave
  // headroom; and not far quieter, or the sound lost most of its recipe.
  EXPECT_LT(sound.peak(), 32767 * 0.56) << "no headroom";
  EXPECT_GT(sound.peak(), 32767 / 8);
  EXPECT_GT(sound.rms(0, sound.samples.size()), 10 * kSilentRms);
}

TEST_P(SoundAsset, HasNoDeadAir) {
  const Decoded sound = decode(GetParam());
  ASSERT_FALSE(sound.samples.empty());
  if (kLoops.contains(GetParam())) {
    // A loop is heard for as long as it plays: every quarter second of it carries sound.
    const std::size_t window = sound.frames(0.25);
    for (std::size_t at = 0; at + window <= sound.samples.size(); at += window) {
      EXPECT_GT(sound.rms(at, window), kSilentRms) << "silent at " << static_cast<double>(at) / sound.rate << " s";
    }
  } else {
    // An effect marks a moment: it must be heard at once, not after a gap of encoder padding.
    const std::size_t start = sound.frames(0.02);
    const auto loudest = std::max_element(sound.samples.begin(), sound.samples.begin() + start,
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(static_cast<int>(*loudest)), sound.peak() / 10) << "starts late";
  }
}

TEST_P(LoopingSound, JoinsItsEndToItsStart) {
  const Decoded sound = decode(GetParam());
  ASSERT_GT(sound.samples.size(), sound.frames(0.5));
  const std::size_t edge = sound.frames(0.01);
  const double body = sound.rms(0, sound.samples.size());
  // Neither end fades out or carries padding, or the loop would dip each time round.
  EXPECT_GT(sound.rms(0, edge), body / 4) << "the start is quiet";
  EXPECT_GT(sound.rms(sound.samples.size() - edge, edge), body / 4) << "the end is quiet";

  // The step from the last sample back to the first is no bigger than steps inside the sound.
  int steepest = 0;
  for (std::size_t i = 1; i < sound.samples.size(); ++i) {
    steepest = std::max(steepest, std::abs(sound.samples[i] - sound.samples[i - 1]));
  }
  EXPECT_LE(std::abs(sound.samples.front() - sound.samples.back()), steepest);
}

// Started from silence or stopped into it, a loop steps no further than to its next sample: it begins and ends
// on a zero crossing.
TEST_P(LoopingSound, StartsAndEndsOnAZeroCrossing) {
  const Decoded sound = decode(GetParam());
  ASSERT_GT(sound.samples.size(), 2u);
  const std::vector<std::int16_t>& s = sound.samples;
  const std::size_t last = s.size() - 1;
  EXPECT_LE(std::abs(s[0]), std::abs(s[1] - s[0])) << "starts at " << s[0];
  EXPECT_LE(std::abs(s[last]), std::abs(s[last] - s[last - 1])) << "ends at " << s[last];
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Named, SoundAsset, ::testing::ValuesIn(soundNames()), testName);
INSTANTIATE_TEST_SUITE_P(Named, LoopingSound, ::testing::ValuesIn(loopNames()), testName);

TEST(SoundAssetList, NamesEveryLoopingSound) {
  const std::vector<std::string> names = soundNames();
  for (const std::string& loop : kLoops) {
    EXPECT_NE(std::find(names.begin(), names.end(), loop), names.end()) << loop;
  }
}

}  // namespace
