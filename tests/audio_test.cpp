#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/audio/opening_audio.hpp"
#include "engine/audio/sound_length.hpp"
#include "engine/audio/voice_mix.hpp"
#include "engine/core/core.hpp"
#include "engine/core/log.hpp"

namespace {

using engine::Audio;
using engine::frameTimeMs;
using engine::PlayOptions;
using engine::Sound;

// Little-endian file bytes, written field by field.
struct Bytes {
  std::vector<std::uint8_t> v;
  Bytes& text(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(std::initializer_list<std::uint8_t> b) {
    v.insert(v.end(), b);
    return *this;
  }
  Bytes& le16(std::uint16_t x) { return raw({std::uint8_t(x), std::uint8_t(x >> 8)}); }
  // Sends the low half first, and le16 does the same with bytes, so 0x01020304 is stored as 04 03
  // 02 01.
  Bytes& le32(std::uint32_t x) { return le16(std::uint16_t(x)).le16(std::uint16_t(x >> 16)); }
  Bytes& zeros(std::size_t n) {
    v.insert(v.end(), n, 0);
    return *this;
  }
};

// The defaults give a plain mono file. Designated initialisers have to name the fields in the
// order declared here.
struct WavShape {
  int rate = 44100;
  int channels = 1;
  bool listChunk = false;       // an odd-sized chunk before the samples
  bool unfinishedSize = false;  // the data size left at its placeholder
};

// 16-bit PCM silence of exactly `frames` sample frames.
std::vector<std::uint8_t> wav(int frames, WavShape s = {}) {
  // Two bytes per sample: 27210 stereo frames take 108840 bytes.
  const std::uint32_t dataBytes = frames * s.channels * 2;
  Bytes b;
  // The RIFF size stays 0, so the expected lengths hold only for a reader that does not rely on
  // it.
  b.text("RIFF").le32(0).text("WAVE");
  const int blockAlign = s.channels * 2;
  b.text("fmt ").le32(16).le16(1).le16(s.channels).le32(s.rate).le32(s.rate * blockAlign).le16(blockAlign).le16(16);
  // RIFF chunks start on even offsets: the size says 5, and one pad byte follows that the size
  // does not count. A reader that skips just 5 bytes misses the data chunk.
  if (s.listChunk) b.text("LIST").le32(5).text("INFOx").zeros(1);
  // The samples are written in full even when the size is the placeholder, so the length has to
  // come from the bytes actually present.
  b.text("data").le32(s.unfinishedSize ? 0xFFFFFFFFu : dataBytes).zeros(dataBytes);
  return b.v;
}

// MPEG-1 Layer III, 128 kbps, 44100 Hz, stereo: 417 bytes (418 padded), 1152 samples.
void mpeg1Frame(Bytes& b, bool padded = false) {
  // The third header byte carries the padding bit, 0x92 against 0x90. The frame must really be a
  // byte longer when it is set, or the next header is not where the decoder looks for it.
  b.raw({0xFF, 0xFB, std::uint8_t(padded ? 0x92 : 0x90), 0x00}).zeros((padded ? 418 : 417) - 4);
}
// MPEG-2 Layer III, 64 kbps, 24000 Hz, mono: 192 bytes, 576 samples (24 ms).
void mpeg2Frame(Bytes& b) { b.raw({0xFF, 0xF3, 0x84, 0xC0}).zeros(192 - 4); }

// The Info frame an encoder puts first, telling the decoder to trim `delay` and `padding` samples.
void mpeg2InfoFrame(Bytes& b, int delay, int padding) {
  // Remembered so that the final fill is measured from this frame's own start, whatever the buffer
  // already holds.
  const std::size_t start = b.v.size();
  b.raw({0xFF, 0xF3, 0x84, 0xC0}).zeros(9);  // header, mono side info
  // The flags 0x0F announce that four fields follow: 4 bytes of frame count, 4 of byte count, a
  // 100-byte table and 4 of quality. They must be there for the encoder tag to sit at the right
  // offset.
  b.text("Info").raw({0, 0, 0, 0x0F}).zeros(4 + 4 + 100 + 4);  // frames, bytes, table, quality
  b.text("LAME3.100").zeros(12);
  // Two 12-bit numbers share three bytes. A delay of 60 and a padding of 36 become 03 C0 24.
  // Values above 4095 do not fit.
  b.raw({std::uint8_t(delay >> 4), std::uint8_t((delay & 0xF) << 4 | padding >> 8), std::uint8_t(padding)});
  // Fills up to the 192 bytes that the header implies: 157 are written by now, so 35 zeros follow.
  b.zeros(192 - (b.v.size() - start));
}

// No completion callback is set, so a sound played with these options leaves no entry in the
// fixture's endings.
PlayOptions on(int channel) {
  PlayOptions options;
  options.channel = channel;
  return options;
}

// Padding changes a frame's bytes but not its 1152 samples, so ten frames last about 261.2 ms
// whether padded or not.
double mpeg1Ms(int frames) { return frames * 1152 * 1000.0 / 44100; }

// An empty lengthMs means the bytes must be refused, as opposed to having length zero.
struct LengthCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::optional<double> lengthMs;
};

std::vector<LengthCase> lengthCases() {
  std::vector<LengthCase> cases;
  cases.push_back({"wav mono", wav(22050), 500.0});
  cases.push_back({"wav stereo with a chunk before the data",
                   wav(27210, {.rate = 22050, .channels = 2, .listChunk = true}), 27210 * 1000.0 / 22050});
  {
    // 4410 frames at 44100 Hz are 100 ms, although the header claims nearly 4 GB of data.
    auto w = wav(4410, {.unfinishedSize = true});
    cases.push_back({"wav whose size was never filled in", w, 100.0});
  }
  {
    Bytes b;
    // Frames 1, 4 and 7 are padded, so a reader that steps by a fixed 417 bytes loses its place
    // after the second frame.
    for (int i = 0; i < 10; ++i) mpeg1Frame(b, i % 3 == 1);
    cases.push_back({"mp3 frames, some padded", b.v, mpeg1Ms(10)});
  }
  {
    // The tag holds a frame header whose "next frame" is the real first frame: only skipping the tag counts right.
    Bytes b;
    // The tag size is stored with 7 bits per byte: 03 21 means 3 * 128 + 33 = 417, exactly the
    // fake frame that follows. Read as plain bytes it would be 801.
    b.text("ID3").raw({4, 0, 0, 0, 0, 0x03, 0x21}).raw({0xFF, 0xFB, 0x90, 0x00}).zeros(417 - 4);
    for (int i = 0; i < 4; ++i) mpeg1Frame(b);
    cases.push_back({"mp3 behind an ID3v2 tag", b.v, mpeg1Ms(4)});
  }
  {
    Bytes b;
    b.zeros(300);
    for (int i = 0; i < 3; ++i) mpeg1Frame(b);
    // An ID3v1 tag is 128 bytes, the three letters included, and must add nothing to the length.
    b.text("TAG").zeros(125);
    cases.push_back({"mp3 after blank bytes, ID3v1 tag at the end", b.v, mpeg1Ms(3)});
  }
  {
    Bytes b;
    mpeg2InfoFrame(b, 60, 36);
    for (int i = 0; i < 21; ++i) mpeg2Frame(b);
    // The Info frame itself is not counted, and its 60 + 36 samples are trimmed: 12096 - 96 =
    // 12000 samples, or 500 ms.
    cases.push_back({"mp3 with an encoder's Info frame", b.v, (21 * 576 - 96) * 1000.0 / 24000});
  }
  cases.push_back({"text", Bytes{}.text("this is not a sound at all").v, std::nullopt});
  cases.push_back({"empty", {}, std::nullopt});
  cases.push_back({"wav without a format chunk", Bytes{}.text("RIFF").le32(0).text("WAVEdata").le32(4).zeros(4).v,
                   std::nullopt});
  return cases;
}

TEST(SoundLength, ReadsWavHeadersAndCountsMp3Frames) {
  for (const auto& c : lengthCases()) {
    SCOPED_TRACE(c.name);
    const auto length = engine::soundLengthMs(c.bytes);
    // Stops the test on a mismatch, so the expected value read below is known to exist.
    ASSERT_EQ(length.has_value(), c.lengthMs.has_value());
    if (length) {
      EXPECT_NEAR(*length, *c.lengthMs, 1e-9);
    }
  }
}

class TempFolder {
public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs this writable string and not a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "glomble-audio-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string path(const std::string& name) const { return (path_ / name).string(); }
  std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path is handed out for loading.
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path(name);
  }

private:
  std::filesystem::path path_;
};

// completed is true when the sound ran to its length, and false when it was stopped or replaced.
struct Ending {
  int channel;
  bool completed;
  int frame;
};

// The virtual mixer driven frame by frame, as the frame loop drives it.
class VirtualMixer : public ::testing::Test {
protected:
  // The frame number goes up before update runs, so a callback fired inside it records the frame
  // being processed. A target already reached does nothing, as when a case starts at frame 0.
  void runTo(int lastFrame) {
    while (frame < lastFrame) audio->update(frameTimeMs(++frame));
  }
  // The callback reads the frame when the sound ends, not when the options are made. loops counts
  // extra runs, and -1 repeats until stopped.
  PlayOptions recorded(int channel, int loops = 0) {
    return {.channel = channel, .loops = loops, .onComplete = [this](int c, bool completed) {
              endings.push_back({c, completed, frame});
            }};
  }
  // Lengths in whole multiples of 10 ms give a whole number of sample frames, so rounding does not
  // shorten them: 510 ms is 22491. Sounds of equal length share one file name.
  Sound sound(int ms) {
    return audio->loadSound(files.file("s" + std::to_string(ms) + ".wav", wav(44100 * ms / 1000)));
  }

  // Declared before the mixer, so the folder is removed after the mixer is gone.
  TempFolder files;
  std::unique_ptr<Audio> audio = engine::makeVirtualAudio();
  std::vector<Ending> endings;
  int frame = 0;
};

// endFrame is the start plus the total run, rounded up to a whole frame. Starting at 3 with 2
// loops gives 100 + 3 * 500 = 1600 ms, which is frame 48.
struct EndCase {
  int startFrame;
  int lengthMs;
  int loops;
  int endFrame;
};

TEST_F(VirtualMixer, ASoundEndsOnTheFirstFrameAtItsLength) {
  const EndCase cases[] = {
      {0, 500, 0, 15},   // 500 ms is frame 15 exactly
      {7, 500, 0, 22},   // from 233.3 ms to 733.3 ms
      {0, 510, 0, 16},   // no frame at 510 ms: the next one
      {3, 500, 2, 48},   // loops are extra runs: three of 500 ms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.startFrame << ", " << c.lengthMs << " ms, loops " << c.loops);
    audio = engine::makeVirtualAudio();
    frame = 0;
    endings.clear();
    runTo(c.startFrame);
    ASSERT_EQ(audio->play(sound(c.lengthMs), recorded(2, c.loops)), 2);
    // One frame early the sound must still play. Running 30 frames past the end afterwards would
    // expose a second callback.
    runTo(c.endFrame - 1);
    EXPECT_TRUE(audio->isChannelPlaying(2));
    EXPECT_TRUE(endings.empty());
    runTo(c.endFrame + 30);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].channel, 2);
    EXPECT_TRUE(endings[0].completed);
    EXPECT_EQ(endings[0].frame, c.endFrame);
    EXPECT_FALSE(audio->isChannelActive(2));
  }
}

TEST_F(VirtualMixer, StreamedMp3EndsOnItsLength) {
  Bytes b;
  for (int i = 0; i < 25; ++i) mpeg2Frame(b);  // 600 ms
  ASSERT_EQ(audio->play(audio->loadStream(files.file("music.mp3", b.v)), recorded(1)), 1);
  runTo(40);
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0].frame, 18);
}

TEST_F(VirtualMixer, PauseHoldsTheRemainingTimeAndCountsAsActive) {
  audio->play(sound(500), recorded(2));
  runTo(6);  // 200 ms played
  audio->pause(2);
  EXPECT_TRUE(audio->isChannelActive(2));
  EXPECT_TRUE(audio->isChannelPaused(2));
  EXPECT_FALSE(audio->isChannelPlaying(2));
  // With channel 1 reserved the search starts at 2, which is paused, so 3 is the answer.
  audio->reserveChannels(1);
  EXPECT_EQ(audio->play(sound(100), on(0)), 3);  // a paused channel is not free
  // Well past frame 15, where the sound would have ended without the pause. The 100 ms sound on
  // channel 3 is over by now but records nothing.
  runTo(21);
  EXPECT_TRUE(endings.empty());
  audio->resume(2);
  EXPECT_TRUE(audio->isChannelPlaying(2));
  runTo(29);
  EXPECT_TRUE(endings.empty());
  runTo(40);
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0].frame, 30);  // 300 ms left at 700 ms
}

TEST_F(VirtualMixer, AChannelNamesTheSoundItHoldsUntilItIsFree) {
  const Sound s = sound(100);
  audio->play(s, recorded(2));
  EXPECT_EQ(audio->soundOn(2), s.get());
  audio->pause(2);
  EXPECT_EQ(audio->soundOn(2), s.get()) << "a paused channel still holds its sound";
  // A free channel, channel 0 and a number past the last one give null alike.
  EXPECT_EQ(audio->soundOn(3), nullptr);
  EXPECT_EQ(audio->soundOn(0), nullptr);
  EXPECT_EQ(audio->soundOn(Audio::kChannels + 1), nullptr);
  audio->resume(2);
  runTo(10);
  EXPECT_EQ(audio->soundOn(2), nullptr);
}

TEST_F(VirtualMixer, PauseAndResumeEveryChannelTouchOnlyWhatPlaysOrWaits) {
  audio->play(sound(500), recorded(2));
  audio->play(sound(500), recorded(6));
  audio->pause(6);
  // Channel 0 addresses every channel. Channel 6 was paused on its own before, and resume(0) still
  // wakes it.
  audio->pause(0);
  EXPECT_TRUE(audio->isChannelPaused(2));
  audio->resume(0);
  EXPECT_TRUE(audio->isChannelPlaying(2));
  EXPECT_TRUE(audio->isChannelPlaying(6));
  EXPECT_FALSE(audio->isChannelActive(3));
}

TEST_F(VirtualMixer, AForeverLoopEndsOnlyWhenStopped) {
  audio->play(sound(100), recorded(6, -1));
  // A thousand runs of 100 ms. The pause and resume below must not turn the endless loop into one
  // with a remaining time.
  runTo(3000);
  EXPECT_TRUE(audio->isChannelPlaying(6));
  EXPECT_TRUE(endings.empty());
  audio->pause(6);
  audio->resume(6);
  runTo(3100);
  EXPECT_TRUE(endings.empty());
  audio->stop(6);
  runTo(3200);
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0].channel, 6);
  EXPECT_FALSE(endings[0].completed);
  // stop runs the callback at once: had it waited for the next update, the frame would be 3101.
  EXPECT_EQ(endings[0].frame, 3100);
  EXPECT_FALSE(audio->isChannelActive(6));
}

TEST_F(VirtualMixer, StoppingEveryChannelCompletesEachWithFalse) {
  audio->play(sound(500), recorded(1, -1));
  audio->play(sound(500), recorded(2));
  audio->pause(2);
  audio->play(sound(500), recorded(7));
  // Covers a looping, a paused and a plain channel in one call. Asking for channel 0 afterwards
  // tells whether anything is still active.
  audio->stop(0);
  ASSERT_EQ(endings.size(), 3u);
  for (const auto& e : endings) EXPECT_FALSE(e.completed);
  EXPECT_FALSE(audio->isChannelActive(0));
}

TEST_F(VirtualMixer, ACallbackMayStartTheNextSoundOnItsOwnChannel) {
  const Sound grow = sound(500), food = sound(200);
  std::vector<int> foodEnds;
  audio->play(grow, {.channel = 2, .onComplete = [&](int c, bool) {
                       audio->play(food, {.channel = c, .onComplete = [&](int, bool) { foodEnds.push_back(frame); }});
                     }});
  // The callback runs inside this last update and takes the channel that has just ended, so the
  // channel is already playing again when runTo returns.
  runTo(15);
  EXPECT_TRUE(audio->isChannelPlaying(2));
  runTo(40);
  EXPECT_EQ(foodEnds, std::vector<int>{21});  // 500 ms + 200 ms

  // Stopping every channel frees them all first: a sound started from a stop callback stays.
  audio->play(grow, {.channel = 3, .onComplete = [&](int, bool) { audio->play(food, recorded(3)); }});
  audio->play(grow, recorded(4));
  audio->stop(0);
  EXPECT_TRUE(audio->isChannelPlaying(3));
  EXPECT_FALSE(audio->isChannelActive(4));
}

// The mixer must not complete channel 3 from what it knew before the callbacks began: by then a
// new sound is there. The replaced one reports false, and the new one runs its own 500 ms from
// frame 15 to 30.
TEST_F(VirtualMixer, ASoundStartedByACallbackOverAnotherEndingOneKeepsPlaying) {
  const Sound s = sound(500);
  audio->play(s, {.channel = 2, .loops = 0, .onComplete = [&](int, bool) { audio->play(s, recorded(3)); }});
  audio->play(s, recorded(3));
  runTo(15);  // both end here; channel 2's callback comes first and takes channel 3
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_FALSE(endings[0].completed);
  EXPECT_TRUE(audio->isChannelPlaying(3));
  runTo(40);
  ASSERT_EQ(endings.size(), 2u);
  EXPECT_EQ(endings[1].frame, 30);
}

TEST_F(VirtualMixer, ASoundAskedForOnABusyChannelReplacesIt) {
  audio->play(sound(500), recorded(3));
  runTo(5);
  EXPECT_EQ(audio->play(sound(200), recorded(3)), 3);
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_FALSE(endings[0].completed);
  runTo(40);
  ASSERT_EQ(endings.size(), 2u);
  // The new sound counts from the replacement: frame 5 plus 200 ms, or 6 frames.
  EXPECT_EQ(endings[1].frame, 11);
}

TEST_F(VirtualMixer, ChannelZeroTakesTheFirstFreeUnreservedChannel) {
  audio->reserveChannels(5);
  EXPECT_EQ(audio->reservedChannels(), 5);
  const Sound s = sound(500);
  EXPECT_EQ(audio->play(s, {}), 6);
  EXPECT_EQ(audio->play(s, {}), 7);
  EXPECT_EQ(audio->play(s, on(2)), 2);  // reserved channels still play when asked for
  audio->stop(6);
  EXPECT_EQ(audio->play(s, {}), 6);
  for (int c = 8; c <= Audio::kChannels; ++c) EXPECT_EQ(audio->play(s, {}), c);
  // With every unreserved channel busy, play returns 0 and does not fall back on the reserved
  // ones, as channel 1 still being idle shows.
  EXPECT_EQ(audio->play(s, {}), 0);
  EXPECT_FALSE(audio->isChannelActive(1));
  EXPECT_EQ(audio->play(s, on(Audio::kChannels + 1)), 0);
}

TEST_F(VirtualMixer, VolumesAreKeptPerChannelBesideMasterAndMedia) {
  EXPECT_DOUBLE_EQ(audio->volume(), 1.0);
  EXPECT_DOUBLE_EQ(audio->volume(6), 1.0);
  audio->setVolume(0.6, 1);
  audio->setVolume(0.8, 2);
  audio->setVolume(0.4);
  audio->setMediaVolume(0.2);
  EXPECT_DOUBLE_EQ(audio->volume(1), 0.6);
  EXPECT_DOUBLE_EQ(audio->volume(2), 0.8);
  EXPECT_DOUBLE_EQ(audio->volume(6), 1.0);
  EXPECT_DOUBLE_EQ(audio->volume(), 0.4);
  EXPECT_DOUBLE_EQ(audio->mediaVolume(), 0.2);
  // The master volume is clamped to the range 0 to 1, and channel 1 keeps its own value
  // throughout.
  audio->setVolume(1.2);
  EXPECT_DOUBLE_EQ(audio->volume(), 1.0);
  audio->setVolume(-0.2);
  EXPECT_DOUBLE_EQ(audio->volume(), 0.0);
  EXPECT_DOUBLE_EQ(audio->volume(1), 0.6);
}

TEST_F(VirtualMixer, AFileThatIsMissingOrNoSoundLogsItsNameAndPlaysNothing) {
  const std::string missing = files.path("missing.mp3");
  const std::string broken = files.file("broken.mp3", Bytes{}.text("<html>not found</html>").v);
  for (const std::string& path : {missing, broken}) {
    SCOPED_TRACE(path);
    // Cleared for each path, so that exactly one logged error can be expected from each load.
    engine::clearLoggedErrors();
    const Sound s = audio->loadSound(path);
    EXPECT_EQ(s, nullptr);
    ASSERT_EQ(engine::loggedErrors().size(), 1u);
    EXPECT_NE(engine::loggedErrors()[0].find(path), std::string::npos);
    // Playing a null sound is refused with 0, and its callback does not run, as the empty endings
    // confirm at the end.
    EXPECT_EQ(audio->play(s, recorded(2)), 0);
    EXPECT_FALSE(audio->isChannelActive(0));
  }
  runTo(30);
  EXPECT_TRUE(endings.empty());
}

// The device opens when something first needs it, or when asked: loads and frames before then open nothing, a
// missing file is told at once, and once it is open the early handles play from it and the channels name them.
TEST(OpeningAudio, LoadsAndFramesLeaveTheDeviceClosed) {
  TempFolder files;
  const std::string effect = files.file("effect.wav", wav(44100 / 2));
  int opened = 0;
  engine::OpeningAudio audio([&opened] {
    ++opened;
    return engine::makeVirtualAudio();
  });
  engine::clearLoggedErrors();
  const Sound early = audio.loadSound(effect);
  const Sound missing = audio.loadSound(files.path("missing.wav"));
  audio.update(0);
  EXPECT_EQ(opened, 0) << "a load or a frame opened the device";
  EXPECT_NE(early, nullptr);
  EXPECT_EQ(missing, nullptr);
  ASSERT_EQ(engine::loggedErrors().size(), 1u);
  EXPECT_NE(engine::loggedErrors()[0].find("missing.wav"), std::string::npos);

  audio.open();
  audio.setVolume(0.5, 3);
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.5);
  EXPECT_EQ(audio.play(early, {.channel = 3}), 3);
  EXPECT_EQ(audio.soundOn(3), early.get());
  const Sound later = audio.loadSound(effect);
  EXPECT_EQ(audio.play(later, {.channel = 4}), 4);
  EXPECT_EQ(audio.soundOn(4), later.get());
  for (int frame = 1; frame <= 15; ++frame) audio.update(frameTimeMs(frame));  // half a second
  EXPECT_FALSE(audio.isChannelActive(3));
  EXPECT_FALSE(audio.isChannelActive(4));
  EXPECT_EQ(opened, 1);
}

// Whatever needs the device first opens it.
TEST(OpeningAudio, WhatNeedsTheDeviceOpensIt) {
  int opened = 0;
  engine::OpeningAudio audio([&opened] {
    ++opened;
    return engine::makeVirtualAudio();
  });
  audio.reserveChannels(5);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(audio.reservedChannels(), 5);
}

// In the frame loop timers run before the mixer's update: a sound started by a timer still counts from its
// own frame, not from the previous update.
TEST_F(VirtualMixer, InARunASoundCountsFromTheFrameItWasStartedIn) {
  engine::Core core;
  const Sound s = sound(500);
  int ended = -1;
  const auto noteEnd = [&](int, bool) { ended = int(core.clock.frame()); };
  core.timers.after(100, [&] { audio->play(s, {.channel = 2, .loops = 0, .onComplete = noteEnd}); });
  // The clock advances last, so timers, mixer and callback all see the same frame number. Counted
  // from the previous update, the sound would end in frame 17 instead of 18.
  while (core.clock.frame() <= 30) {
    core.timers.runDue();
    audio->update(core.nowMs());
    core.clock.advance();
  }
  EXPECT_EQ(ended, 18);  // started in frame 3 (100 ms)
}

}  // namespace

namespace {

// Stereo frames of a sine at `amplitude`, the same on both sides.
std::vector<float> tone(double amplitude, double seconds, double hz = 440) {
  std::vector<float> out;
  for (int f = 0; f < static_cast<int>(seconds * 44100); ++f) {
    const auto s = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * f / 44100));
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

// The limiter's ceiling: −0.5 dBFS, not whatever the limiter holds.
const float kCeiling = static_cast<float>(std::pow(10.0, -0.5 / 20));

// from is an index into the samples, not the frames. An empty range gives 0.
float peakOf(const std::vector<float>& pcm, std::size_t from = 0) {
  float top = 0;
  for (std::size_t i = from; i < pcm.size(); ++i) top = std::max(top, std::abs(pcm[i]));
  return top;
}

}  // namespace

TEST(MixLimiter, PassesAQuietMixUntouchedOnlyLate) {
  const std::vector<float> in = tone(0.5, 0.2);
  std::vector<float> out = in;
  engine::Limiter limiter(2, 44100);
  limiter.process(out.data(), out.size());
  // The delay is counted in samples: two for each frame of look-ahead and for one frame more. The
  // comparison is exact because a gain of 1 leaves a float unchanged.
  const std::size_t lag = 2 * (engine::Limiter::kLookAheadFrames + 1);
  for (std::size_t i = lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag]) << "sample " << i;
  EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(MixLimiter, KeepsASuddenPeakUnderTheCeilingAndRecoversAfterIt) {
  // Quiet, a burst far over full scale, quiet again; in blocks of the device's size.
  std::vector<float> mix = tone(0.3, 1.0);
  const std::vector<float> burst = tone(3.0, 0.05, 1000);
  mix.insert(mix.begin() + 2 * 44100 / 4, burst.begin(), burst.end());
  engine::Limiter limiter(2, 44100);
  for (std::size_t at = 0; at < mix.size(); at += 2048) limiter.process(mix.data() + at, std::min<std::size_t>(2048, mix.size() - at));
  EXPECT_LE(peakOf(mix), kCeiling);
  EXPECT_GT(peakOf(mix), 0.9f * kCeiling) << "turned down only as far as needed";
  EXPECT_GT(limiter.gain(), 0.95f) << "back up within its release";
}

TEST(MixLimiter, MonoFramesAndSilenceAreFine) {
  std::vector<float> mono(1000, 0.0f);
  mono[500] = 4.0f;
  engine::Limiter limiter(1, 44100);
  limiter.process(mono.data(), mono.size());
  EXPECT_LE(peakOf(mono), kCeiling);
  EXPECT_NEAR(mono[500 + engine::Limiter::kLookAheadFrames + 1], kCeiling, 1e-4) << "down to the ceiling, no further";
}

namespace {

constexpr int kMixRate = 44100;
// The most a gain may move in one frame: from full to nothing in no less than 2 ms, a fade and not a click.
constexpr float kRampStep = static_cast<float>(1000 / (2.0 * kMixRate));

// Mono blocks of a voice whose every sample is 1, so that what comes out is the gain itself.
struct Level {
  std::vector<float> ones = std::vector<float>(4410, 1.0f);
  engine::VoiceMix mix{1, kMixRate};
  std::vector<float> out;

  // `ms` more of the mix, the stream's block holding `stream` in every sample.
  float run(double ms, float stream = 0) {
    std::vector<float> block(static_cast<std::size_t>(ms * kMixRate / 1000), stream);
    mix.process(block.data(), block.size());
    out.insert(out.end(), block.begin(), block.end());
    return block.empty() ? 0 : block.back();
  }
  float steepest() const {
    float top = 0;
    for (std::size_t i = 1; i < out.size(); ++i) top = std::max(top, std::abs(out[i] - out[i - 1]));
    return top;
  }
};

}  // namespace

// A pause, a resume, a stop and a change of volume move an effect's gain and the stream's in straight lines over
// a few milliseconds: the wave is never cut off or taken up again in mid-swing.
TEST(VoiceMix, EveryChangeOfGainIsARampOfAFewMilliseconds) {
  Level effect;
  effect.mix.start(3, {.samples = effect.ones.data(), .frames = effect.ones.size()}, -1, 0.8f);
  EXPECT_FLOAT_EQ(effect.run(10), 0.8f) << "a sound starts at its own first sample";
  effect.mix.pause(3);
  EXPECT_GT(effect.run(1), 0.5f) << "still on its way down";
  EXPECT_EQ(effect.run(10), 0.0f);
  effect.mix.resume(3);
  EXPECT_FLOAT_EQ(effect.run(10), 0.8f);
  effect.mix.setGain(3, 0.3f);
  EXPECT_FLOAT_EQ(effect.run(10), 0.3f);
  effect.mix.stop(3);
  EXPECT_EQ(effect.run(10), 0.0f);
  EXPECT_TRUE(effect.mix.ended(3));
  EXPECT_LE(effect.steepest(), kRampStep);

  Level stream;
  stream.mix.startStream(0.6f);
  EXPECT_FLOAT_EQ(stream.run(10, 1), 0.6f);
  stream.mix.fadeStream(true);
  EXPECT_GT(stream.run(1, 1), 0.3f);
  EXPECT_FALSE(stream.mix.streamSilent()) << "paused or halted only once it is silent";
  EXPECT_EQ(stream.run(10, 1), 0.0f);
  EXPECT_TRUE(stream.mix.streamSilent());
  stream.mix.fadeStream(false);
  EXPECT_FLOAT_EQ(stream.run(10, 1), 0.6f);
  stream.mix.setStreamGain(1);
  EXPECT_FLOAT_EQ(stream.run(10, 1), 1.0f);
  EXPECT_LE(stream.steepest(), kRampStep);
}

// The volume keys under the pause overlay: a paused effect, and the paused stream, stay silent at their new
// volume, and come back at it when they are resumed.
TEST(VoiceMix, AChangeOfVolumeLeavesWhatIsPausedSilent) {
  Level effect;
  effect.mix.start(3, {.samples = effect.ones.data(), .frames = effect.ones.size()}, -1, 0.8f);
  effect.run(10);
  effect.mix.pause(3);
  ASSERT_EQ(effect.run(10), 0.0f);
  effect.mix.setGain(3, 0.5f);
  EXPECT_EQ(effect.run(10), 0.0f);
  EXPECT_EQ(std::count(effect.out.end() - 441, effect.out.end(), 0.0f), 441) << "not a sample heard";
  effect.mix.resume(3);
  EXPECT_FLOAT_EQ(effect.run(10), 0.5f);

  Level stream;
  stream.mix.startStream(0.6f);
  stream.run(10, 1);
  stream.mix.fadeStream(true);
  ASSERT_EQ(stream.run(10, 1), 0.0f);
  stream.mix.setStreamGain(1);
  EXPECT_EQ(stream.run(10, 1), 0.0f);
  EXPECT_TRUE(stream.mix.streamSilent());
  stream.mix.fadeStream(false);
  EXPECT_FLOAT_EQ(stream.run(10, 1), 1.0f);
}

// Paused, an effect holds its place once it is silent and goes on from there; stopped, it lets its samples go
// at the next collect on the event loop, and a new sound on its channel starts while the old one fades out.
TEST(VoiceMix, APausedEffectHoldsItsPlaceAndAStoppedOneFadesBesideTheNext) {
  std::vector<float> counting(44100);
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<float>(i) / 44100.0f;
  auto owner = std::make_shared<int>(0);
  engine::VoiceMix mix(1, kMixRate);
  mix.start(1, {.samples = counting.data(), .frames = counting.size(), .owner = owner}, 0, 1);
  std::vector<float> block(441);  // 10 ms
  mix.process(block.data(), block.size());
  mix.pause(1);
  std::fill(block.begin(), block.end(), 0.0f);
  mix.process(block.data(), block.size());
  const auto fading = static_cast<std::size_t>(std::count_if(block.begin(), block.end(), [](float s) { return s > 0; }));
  EXPECT_LT(fading, block.size()) << "silent within the block";
  for (int i = 0; i < 10; ++i) {
    std::fill(block.begin(), block.end(), 0.0f);
    mix.process(block.data(), block.size());
    ASSERT_EQ(block.back(), 0.0f);
  }
  mix.resume(1);
  std::fill(block.begin(), block.end(), 0.0f);
  mix.process(block.data(), block.size());
  EXPECT_NEAR(block.back(), counting[441 + fading + 440], 1e-6) << "on from the frame where it fell silent";

  const std::vector<float> ones(4410, 1.0f);
  mix.stop(1);
  mix.start(1, {.samples = ones.data(), .frames = ones.size()}, 0, 1);
  std::fill(block.begin(), block.end(), 0.0f);
  mix.process(block.data(), block.size());
  EXPECT_GT(block.front(), 1.0f) << "the old sound fades out under the new one";
  EXPECT_FLOAT_EQ(block.back(), 1.0f);
  EXPECT_EQ(owner.use_count(), 2);
  mix.collect();
  EXPECT_EQ(owner.use_count(), 1);
  EXPECT_FALSE(mix.ended(1));
}
