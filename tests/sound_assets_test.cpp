// Every sound the game names must be in the built asset folder, decode, and sound like something:
// a plausible length, no clipping, no dead air, loops that join without a seam, and the sound its name says.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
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

// What tells one sound from another by ear, roughly: how long it is, when it is loudest, how long it stays loud
// (within 20 dB of its loudest 10 ms), and how high it sounds while it does (zero crossings per second).
struct Fingerprint {
  double seconds, loudestAt, loudFor, crossings;
};

Fingerprint fingerprintOf(const Decoded& sound) {
  const std::size_t window = sound.frames(0.01);
  std::vector<double> levels;
  for (std::size_t at = 0; at + window <= sound.samples.size(); at += window) levels.push_back(sound.rms(at, window));
  if (levels.empty()) return {sound.seconds(), 0, 0, 0};
  const auto loudest = std::max_element(levels.begin(), levels.end());
  std::size_t first = levels.size(), last = 0, crossings = 0, loudWindows = 0;
  for (std::size_t w = 0; w < levels.size(); ++w) {
    if (levels[w] < *loudest / 10) continue;
    first = std::min(first, w);
    last = w;
    ++loudWindows;
    for (std::size_t i = w * window + 1; i < (w + 1) * window; ++i)
      crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
  }
  const double windowSeconds = static_cast<double>(window) / sound.rate;
  return {.seconds = sound.seconds(),
          .loudestAt = static_cast<double>(loudest - levels.begin()) * windowSeconds,
          .loudFor = static_cast<double>(last - first + 1) * windowSeconds,
          .crossings = static_cast<double>(crossings) / (static_cast<double>(loudWindows) * windowSeconds)};
}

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

// Each recipe's fingerprint as artgen makes it. A recipe changed on purpose brings its new row.
const std::map<std::string, Fingerprint> kRecipes{
    {"coin", {0.600, 0.030, 0.350, 5949}},          {"tap", {0.080, 0.000, 0.050, 2040}},
    {"bounce", {0.350, 0.000, 0.220, 655}},         {"chomp", {0.500, 0.000, 0.420, 1138}},
    {"stretch", {0.600, 0.040, 0.590, 317}},        {"shot", {0.500, 0.090, 0.280, 7275}},
    {"grow", {0.800, 0.230, 0.790, 829}},           {"buzz", {0.800, 0.330, 0.780, 236}},
    {"sizzle", {1.300, 0.750, 1.230, 9785}},        {"ice shimmer", {1.300, 0.350, 0.930, 7678}},
    {"score ticks", {1.000, 0.000, 0.920, 3510}},   {"fanfare", {2.700, 1.030, 2.450, 3546}},
    {"hum", {2.000, 0.050, 2.000, 218}},            {"aww", {1.000, 0.740, 0.960, 1283}},
    {"victory", {3.129, 1.090, 2.460, 1713}},       {"background music", {36.923, 4.600, 36.920, 1198}},
    {"settings music", {37.895, 18.920, 37.890, 1030}},
};

// The recipe each file must be made from.
const std::map<std::string, std::string> kRecipeOf{
    {"audio/coin.mp3", "coin"},
    {"audio/tap.mp3", "tap"},
    {"audio/bounce.mp3", "bounce"},
    {"audio/eat_monster.mp3", "chomp"},
    {"audio/stretch.mp3", "stretch"},
    {"audio/shot.mp3", "shot"},
    {"audio/grow.mp3", "grow"},
    {"audio/buzz.mp3", "buzz"},
    {"audio/fxComida5.mp3", "sizzle"},
    {"audio/fxComidaIce.mp3", "ice shimmer"},
    {"audio/score_counter.wav", "score ticks"},
    {"audio/awesome.mp3", "fanfare"},
    {"audio/ufo.mp3", "hum"},
    {sfx::soundtrack1, "background music"},
    {sfx::soundtrack2, "settings music"},
    {"tap.mp3", "tap"},
    {"tap.wav", "tap"},
    {"bounce.mp3", "bounce"},
    {"stretch.mp3", "stretch"},
    {"shot.mp3", "shot"},
    {"aww.mp3", "aww"},
    {"victory.wav", "victory"},
};

// Which features of `a` lie outside what encoding and decoding move from `b`; empty when it is the same sound.
std::string differences(const Fingerprint& a, const Fingerprint& b) {
  std::ostringstream out;
  if (std::abs(a.seconds - b.seconds) > 0.005) out << " length " << a.seconds << " s, not " << b.seconds << ";";
  if (std::abs(a.loudestAt - b.loudestAt) > 0.03) out << " loudest at " << a.loudestAt << " s, not " << b.loudestAt << ";";
  if (std::abs(a.loudFor - b.loudFor) > 0.03 + 0.05 * b.loudFor)
    out << " loud for " << a.loudFor << " s, not " << b.loudFor << ";";
  if (std::abs(a.crossings - b.crossings) > 0.08 * b.crossings)
    out << " " << a.crossings << " crossings a second, not " << b.crossings << ";";
  return out.str();
}

// A file made from another sound's recipe (the coin's in the bounce's place, say) passes every other check.
TEST_P(SoundAsset, IsMadeFromTheRecipeItsNameSays) {
  const auto recipe = kRecipeOf.find(GetParam());
  ASSERT_NE(recipe, kRecipeOf.end()) << "no recipe named for this file";
  const Fingerprint heard = fingerprintOf(decode(GetParam()));
  EXPECT_EQ(differences(heard, kRecipes.at(recipe->second)), "") << "not the " << recipe->second;
}

// So that a file made from the wrong recipe never passes for the right one.
TEST(SoundFingerprints, TellEveryTwoRecipesApart) {
  for (const auto& [name, fingerprint] : kRecipes) {
    for (const auto& [other, itsFingerprint] : kRecipes) {
      if (name == other) continue;
      EXPECT_NE(differences(fingerprint, itsFingerprint), "") << name << " and " << other;
    }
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
