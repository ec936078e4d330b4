// The mix as the device plays it while the hidden morp's find button and the pause overlay start, pause,
// resume and stop the hum and the music, and while the settings screen changes the track: none of it may click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/voice_mix.hpp"
#include "engine/display/display.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/sfx.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/rendered_audio.hpp"

using engine::TouchPhase;
using testing_support::Harness;
using testing_support::LevelDriver;
using testing_support::RenderedAudio;

namespace {

constexpr const char* kHum = "audio/ufo.mp3";
constexpr int kMusicChannel = 1, kHumChannel = 6;
constexpr int kFinger = 1, kSecondFinger = 2;
constexpr double kRate = engine::Audio::kRate;
constexpr std::size_t kWidth = RenderedAudio::kWidth;

float steepestStep(const std::vector<float>& pcm) {
  float steepest = 0;
  for (std::size_t i = kWidth; i < pcm.size(); ++i) steepest = std::max(steepest, std::abs(pcm[i] - pcm[i - kWidth]));
  return steepest;
}

float peak(const std::vector<float>& pcm) {
  float top = 0;
  for (float s : pcm) top = std::max(top, std::abs(s));
  return top;
}

double rms(const std::vector<float>& pcm, double fromMs, double toMs) {
  const auto from = static_cast<std::size_t>(fromMs * kRate / 1000) * kWidth;
  const auto to = std::min(pcm.size(), static_cast<std::size_t>(toMs * kRate / 1000) * kWidth);
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

engine::Point centreOf(const engine::DisplayObject* object) {
  const auto b = object->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

struct Heard {
  std::vector<float> mix;
  double pressedAt = 0, pausedAt = 0, resumedAt = 0;
  double gain = 0;  // the channel's, master included, of the one sound the check is about
};

// Level 5 played with only `sounds` heard: the find button held, the pause overlay opened over it, the volume
// turned down and up again under it, the overlay closed, the button let go, held again, and the level left by its
// menu button with the hum still going.
Heard play(const std::vector<std::string>& sounds, int channel) {
  RenderedAudio* audio = nullptr;
  testing_support::HarnessOptions o = testing_support::levelOptions();
  o.audio = [&] {
    auto a = std::make_unique<RenderedAudio>(sounds);
    audio = a.get();
    return a;
  };
  LevelDriver d(5, o);
  auto& h = d.h();
  auto touch = [&](const engine::DisplayObject* object, TouchPhase phase, int finger) {
    EXPECT_NE(object, nullptr);
    if (!object) return;
    const engine::Point c = centreOf(object);
    h.touch(phase, c.x, c.y, finger);
  };
  auto tap = [&](const engine::DisplayObject* object) {
    touch(object, TouchPhase::Began, kSecondFinger);
    touch(object, TouchPhase::Ended, kSecondFinger);
  };
  auto inOverlay = [&](const std::string& name) {
    auto* overlay = h.rt().scenes().overlay();
    return overlay ? overlay->view().findByName(name).get() : nullptr;
  };

  Heard heard;
  h.runFor(1500);  // the food's sizzle is over
  heard.pressedAt = h.now();
  touch(d.object("switchButton"), TouchPhase::Began, kFinger);
  h.runFor(1000);
  heard.pausedAt = h.now();
  tap(d.object("pauseButton"));
  h.runFor(500);
  // The volume keys under the overlay change what is paused, and wake none of it.
  h.key("-");
  h.runFor(250);
  h.key("+");
  h.runFor(250);
  EXPECT_EQ(h.rt().scenes().overlayName(), "paused");
  heard.resumedAt = h.now();
  tap(inOverlay("play"));
  h.runFor(1000);
  EXPECT_EQ(h.rt().scenes().overlayName(), "");
  touch(d.object("switchButton"), TouchPhase::Ended, kFinger);
  h.runFor(500);
  touch(d.object("switchButton"), TouchPhase::Began, kFinger);
  h.runFor(500);
  EXPECT_TRUE(h.rt().audio().isChannelPlaying(kHumChannel));
  tap(d.object("menuButton"));  // the way out stops the hum
  h.runFor(1000);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_FALSE(h.rt().audio().isChannelActive(kHumChannel));
  heard.mix = audio->samples();
  heard.gain = h.rt().audio().volume(channel) * h.rt().audio().volume(0);
  return heard;
}

// A change of gain spread over this long or longer is a fade, not a click.
constexpr double kShortestFadeMs = 2;

// The most a sound steps from one sample to the next at `gain`, and the most a fade adds to that.
float ownSteepest(const std::string& file, double gain) {
  const std::vector<float> pcm = RenderedAudio::decode((std::filesystem::path(GLOMBLE_TEST_ASSET_DIR) / file).string());
  const double ramp = 1000 / (kShortestFadeMs * kRate);
  return static_cast<float>((steepestStep(pcm) + peak(pcm) * ramp) * gain);
}

// Heard once with the music alone and once with the hum over it: the difference is the hum alone, sample for
// sample (nothing else sounds, and the limiter does not act under these levels). Neither may step further than
// it does in its own file: a start off a zero crossing, a cut or a restart in mid-swing would.
TEST(SoundClicks, TheFindButtonAndThePauseOverlayNeverJumpFurtherThanTheSoundsThemselves) {
  const Heard music = play({sfx::soundtrack1}, kMusicChannel);
  const Heard both = play({sfx::soundtrack1, kHum}, kHumChannel);
  ASSERT_EQ(music.mix.size(), both.mix.size());
  std::vector<float> hum(both.mix.size());
  for (std::size_t i = 0; i < hum.size(); ++i) hum[i] = both.mix[i] - music.mix[i];

  // They played what they should: the hum while the button is held, nothing under the overlay.
  EXPECT_GT(rms(hum, both.pressedAt + 100, both.pausedAt), 0.03);
  EXPECT_GT(rms(music.mix, music.pressedAt, music.pausedAt), 0.03);
  EXPECT_LT(rms(both.mix, both.pausedAt + 100, both.resumedAt), 1e-6);
  EXPECT_GT(rms(hum, both.resumedAt + 100, both.resumedAt + 900), 0.03);

  EXPECT_LE(steepestStep(music.mix), ownSteepest(sfx::soundtrack1, music.gain));
  EXPECT_LE(steepestStep(hum), ownSteepest(kHum, both.gain));
}

}  // namespace

namespace {

// Where `part` first appears in `whole`, sample for sample, scaled by `gain`; npos when it does not.
std::size_t findScaled(const std::vector<float>& whole, const std::vector<float>& part, std::size_t count, float gain) {
  for (std::size_t at = 0; at + count <= whole.size(); at += kWidth) {
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i) same = std::abs(whole[at + i] - part[i] * gain) < 1e-6f;
    if (same) return at;
  }
  return std::string::npos;
}

}  // namespace

// The settings screen's way with the music: channel 1 stopped and the other track asked for at once. The old
// track fades out first, and the new one starts from its first sample once the old one is silent.
TEST(SoundClicks, ATrackAskedForWhileTheLastFadesOutStartsOnceItIsSilent) {
  const auto dir = std::filesystem::path(GLOMBLE_TEST_ASSET_DIR);
  RenderedAudio audio({sfx::soundtrack1, sfx::soundtrack2});
  const engine::Sound first = audio.loadStream((dir / sfx::soundtrack1).string());
  const engine::Sound second = audio.loadStream((dir / sfx::soundtrack2).string());
  ASSERT_TRUE(first && second);
  audio.setVolume(0.6, kMusicChannel);
  constexpr double kFrame = 1000.0 / 30;
  double now = 0;
  audio.play(first, {.channel = kMusicChannel, .loops = -1});
  for (; now < 500; now += kFrame) audio.update(now);
  // What comes after the last update is mixed after the stop.
  const double stoppedAt = now - kFrame;
  audio.stop(kMusicChannel);
  audio.play(second, {.channel = kMusicChannel, .loops = -1});
  EXPECT_TRUE(audio.isChannelPlaying(kMusicChannel));
  for (; now < 1000; now += kFrame) audio.update(now);

  const std::vector<float> start = RenderedAudio::decode((dir / sfx::soundtrack2).string());
  const std::size_t startsAt = findScaled(audio.samples(), start, 64 * kWidth, 0.6f);
  ASSERT_NE(startsAt, std::string::npos) << "the second track plays from its first sample";
  EXPECT_GT(rms(audio.samples(), stoppedAt, stoppedAt + 1), 0.001) << "the first track fades out, it is not cut";
  const auto silentFrom = static_cast<std::size_t>((stoppedAt + 2 * engine::VoiceMix::kRampMs) * kRate / 1000) * kWidth;
  ASSERT_GT(startsAt, silentFrom);
  for (std::size_t i = silentFrom; i < startsAt; ++i)
    ASSERT_EQ(audio.samples()[i], 0.0f) << "the first track has faded out all the way before the second begins";
  EXPECT_LE(steepestStep(audio.samples()), std::max(ownSteepest(sfx::soundtrack1, 0.6), ownSteepest(sfx::soundtrack2, 0.6)));
}

namespace {

// The first frame of a silence (a millisecond of nothing) that the mix falls into more steeply than a fade
// would take it there from `loudest`; npos when every silence is faded into.
std::size_t cutIntoSilence(const std::vector<float>& pcm, float loudest) {
  const auto fade = static_cast<std::size_t>(kShortestFadeMs * kRate / 1000);
  const auto silence = static_cast<std::size_t>(kRate / 1000);
  const std::size_t frames = pcm.size() / kWidth;
  auto quiet = [&](std::size_t f) {
    return std::all_of(pcm.begin() + static_cast<std::ptrdiff_t>(f * kWidth),
                       pcm.begin() + static_cast<std::ptrdiff_t>((f + 1) * kWidth), [](float s) { return s == 0; });
  };
  for (std::size_t f = 1; f + silence <= frames; ++f) {
    if (quiet(f - 1) || !quiet(f)) continue;
    std::size_t run = 1;
    while (run < silence && quiet(f + run)) ++run;
    if (run < silence) continue;
    for (std::size_t back = 1; back <= std::min(fade, f); ++back)
      for (std::size_t c = 0; c < kWidth; ++c)
        if (std::abs(pcm[(f - back) * kWidth + c]) > loudest * static_cast<float>(back) / static_cast<float>(fade))
          return f;
  }
  return std::string::npos;
}

}  // namespace

// The settings screen stops the music and starts its own track once it is in, and the other way round as it is
// left, by its back button and by the back key: each track fades out before the next one starts from its first
// sample.
TEST(SoundClicks, EnteringAndLeavingTheSettingsScreenFadesEachTrackOut) {
  RenderedAudio* audio = nullptr;
  testing_support::HarnessOptions o;
  o.audio = [&] {
    auto a = std::make_unique<RenderedAudio>(std::vector<std::string>{sfx::soundtrack1, sfx::soundtrack2});
    audio = a.get();
    return a;
  };
  Harness h(o);
  auto tap = [&](const char* name) {
    const auto object = engine::findByName(h.rt().scenes().current()->view(), name);
    ASSERT_NE(object, nullptr) << name;
    const engine::Point c = centreOf(object.get());
    h.tap(c.x, c.y);
  };
  struct Stay {
    double fromMs, toMs;
  };
  std::vector<Stay> inSettings;
  h.runUntil(3000);
  for (const bool byKey : {false, true}) {
    ASSERT_EQ(h.scene(), "menu");
    tap("settings_btn");
    h.runFor(3000);
    ASSERT_EQ(h.scene(), "settings");
    inSettings.push_back({h.now() - 2500, h.now()});
    if (byKey)
      h.key("escape");
    else
      tap("menu");
    h.runFor(3000);
  }
  ASSERT_EQ(h.scene(), "menu");
  const std::vector<float>& mix = audio->samples();

  // Music all along: the settings screen's own track while it is shown, the background music around it.
  const auto dir = std::filesystem::path(GLOMBLE_TEST_ASSET_DIR);
  const std::vector<float> first = RenderedAudio::decode((dir / sfx::soundtrack1).string());
  const std::vector<float> second = RenderedAudio::decode((dir / sfx::soundtrack2).string());
  const float gain = static_cast<float>(h.rt().audio().volume(kMusicChannel) * h.rt().audio().volume(0));
  ASSERT_NE(findScaled(mix, second, 64 * kWidth, gain), std::string::npos) << "the settings screen's own track plays";
  for (const Stay& stay : inSettings) {
    EXPECT_GT(rms(mix, stay.fromMs, stay.toMs), 0.01);
    EXPECT_GT(rms(mix, stay.toMs + 500, stay.toMs + 2500), 0.01);
  }

  const std::size_t cut = cutIntoSilence(mix, std::max(peak(first), peak(second)) * gain);
  EXPECT_TRUE(cut == std::string::npos)
      << "the music drops to silence at " << static_cast<double>(cut) * 1000 / kRate << " ms";
  EXPECT_LE(steepestStep(mix), std::max(ownSteepest(sfx::soundtrack1, gain), ownSteepest(sfx::soundtrack2, gain)));
}
