#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/game.hpp"
#include "engine/core/log.hpp"
#include "shell/buttons.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/functions.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"
#include "tests/support/engine/disk_faults.hpp"
#include "tests/support/game_harness.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions withMenuStandIn() {
  HarnessOptions o;
  o.standIns = {"menu"};
  return o;
}

TEST(StartUp, FirstStartCreatesEveryValueFile) {
  Harness h(withMenuStandIn());
  h.runUntil(2000);
  const std::string today = h.rt().wallClock().todayText();
  const std::map<std::string, std::string> expected = {
      {"furthestLVL.data", "1"}, {"jugadas.data", "0"},  {"karmaPoints.data", "0"},
      {"lives.data", "0"},       {"rate.data", "NO"},    {"resumeLVL.data", "1"},
      {"show_ads.data", "true"}, {"video.fecha", today}, {"video.num", "0"},
  };
  std::vector<std::string> names;
  for (const auto& [name, content] : expected) {
    names.push_back(name);
    EXPECT_EQ(h.file(name), content) << name;
  }
  EXPECT_EQ(h.files(), names) << "the folder holds its values and nothing else";
  EXPECT_EQ(shell::game().lives, 1);
  EXPECT_EQ(shell::game().karmaPoints, 0);
  const auto& requests = h.rt().scenes().requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], std::make_pair(0.0, std::string("splash")));
  EXPECT_EQ(requests[1].second, "menu");
  EXPECT_NEAR(requests[1].first, 1400, 1000.0 / 30);
}

struct StoredCase {
  const char* file;
  const char* stored;
  const char* value;            // what start-up makes of it, as text
  const char* fileAfter;        // the file's content afterwards
};

// Gives the value in memory as text, so one table can cover numbers and words. An unknown file
// gives "?", which matches none of the expected values.
std::string valueOf(const std::string& file) {
  const shell::GameState& g = shell::game();
  if (file == "jugadas.data") return std::to_string(g.jugadas);
  if (file == "lives.data") return std::to_string(g.lives);
  if (file == "karmaPoints.data") return std::to_string(g.karmaPoints);
  if (file == "resumeLVL.data") return std::to_string(g.resumeLVL);
  if (file == "furthestLVL.data") return std::to_string(g.furthestLVL);
  if (file == "rate.data") return g.rate;
  if (file == "show_ads.data") return g.show_ads;
  if (file == "video.num") return std::to_string(g.numViews);
  return "?";
}

TEST(StartUp, StoredTextsAndTheValuesMadeOfThem) {
  const std::string twenty = "12345678901234567890";
  const std::string binary("\x01\xff\x00\x7f", 4);
  const StoredCase cases[] = {
      {"jugadas.data", "5", "5", "5"},
      {"jugadas.data", "", "0", "0"},
      {"jugadas.data", "abc", "0", "0"},
      {"jugadas.data", "-3", "0", "0"},
      {"jugadas.data", "007", "7", "007"},
      {"jugadas.data", "1e3", "1000", "1e3"},
      {"jugadas.data", "-0", "0", "0"},
      {"jugadas.data", twenty.c_str(), "9007199254740992", twenty.c_str()},
      {"jugadas.data", binary.c_str(), "0", "0"},
      {"lives.data", "0", "1", "0"},
      {"lives.data", " 4 ", "4", " 4 "},
      {"lives.data", "", "1", ""},
      {"lives.data", "-1", "1", "-1"},
      {"karmaPoints.data", "150000", "150000", "150000"},
      {"karmaPoints.data", "-5", "0", "-5"},
      {"karmaPoints.data", "lots", "0", "lots"},
      {"resumeLVL.data", "21", "21", "21"},
      {"resumeLVL.data", "0", "1", "1"},
      {"resumeLVL.data", "abc", "1", "1"},
      {"furthestLVL.data", "0", "1", "1"},
      {"furthestLVL.data", "7", "7", "7"},
      {"furthestLVL.data", "far", "1", "1"},
      {"rate.data", "", "NO", "NO"},
      {"rate.data", "0", "NO", "NO"},
      {"rate.data", "SI", "SI", "SI"},
      {"show_ads.data", "false", "false", "false"},
      {"show_ads.data", "", "true", "true"},
      {"video.num", "2", "2", "2"},
      {"video.num", "abc", "0", "abc"},
  };
  for (const auto& c : cases) {
    HarnessOptions o = withMenuStandIn();
    o.files[c.file] = std::string(c.stored, c.file == std::string("jugadas.data") && c.stored == binary.c_str() ? 4 : std::strlen(c.stored));
    if (std::string(c.file) == "video.num") o.files["video.fecha"] = "01/02/26";
    Harness h(o);
    EXPECT_EQ(valueOf(c.file), c.value) << c.file << " holding \"" << c.stored << "\"";
    EXPECT_EQ(h.file(c.file), c.fileAfter) << c.file << " holding \"" << c.stored << "\"";
  }
}

// A value file that is there but can't be read (an I/O error) may hold the player's progress: start-up plays
// on the defaults, logs each file, and leaves the files as they are until a store changes a value.
TEST(StartUp, AValueFileThatCannotBeReadKeepsWhatItHolds) {
  const std::map<std::string, std::string> stored = {
      {"lives.data", "3"},     {"karmaPoints.data", "12345"}, {"rate.data", "SI"},   {"jugadas.data", "7"},
      {"resumeLVL.data", "9"}, {"furthestLVL.data", "9"},     {"show_ads.data", "false"},
      {"video.fecha", "01/02/26"}, {"video.num", "2"}};
  HarnessOptions o = withMenuStandIn();
  o.files = stored;
  std::vector<std::string> names;
  for (const auto& [name, content] : stored) names.push_back(name);
  o.faults = testing_support::failOn(engine::DiskStep::Read, names, EIO);
  engine::clearLoggedErrors();
  Harness h(o);
  const shell::GameState& g = shell::game();
  EXPECT_EQ(g.lives, 1);
  EXPECT_EQ(g.karmaPoints, 0);
  EXPECT_EQ(g.rate, "NO");
  EXPECT_EQ(g.jugadas, 0);
  EXPECT_EQ(g.resumeLVL, 1);
  EXPECT_EQ(g.show_ads, "true");
  for (const auto& [name, content] : stored) EXPECT_EQ(h.file(name), content) << name;
  int logged = 0;
  for (const auto& e : engine::loggedErrors()) logged += e.find("could not be read") != std::string::npos;
  EXPECT_EQ(logged, static_cast<int>(stored.size()));
  valueStore::storeValue("lives.data", 0);
  EXPECT_EQ(h.file("lives.data"), "0") << "a store that changes the value writes it";
}

// Texts that once crashed or stopped every start, in every file that holds a number: each gives its
// default, or a number beyond any count the largest the game keeps, and the start goes on to the menu.
TEST(StartUp, HostileValueFilesGiveDefaults) {
  const char* numeric[] = {"jugadas.data", "lives.data", "karmaPoints.data", "resumeLVL.data", "furthestLVL.data",
                           "video.num"};
  const std::map<std::string, std::string> defaults = {{"jugadas.data", "0"},   {"lives.data", "1"},
                                                       {"karmaPoints.data", "0"}, {"resumeLVL.data", "1"},
                                                       {"furthestLVL.data", "1"}, {"video.num", "0"}};
  const std::string counts = "9007199254740992", ints = "2147483647";
  const std::map<std::string, std::string> largest = {{"jugadas.data", counts}, {"lives.data", ints},
                                                      {"karmaPoints.data", counts}, {"resumeLVL.data", ints},
                                                      {"furthestLVL.data", ints}, {"video.num", ints}};
  enum class Kind { Text, Pipe, EndlessDevice };
  struct Case {
    const char* what;
    Kind kind;
    std::string text;
    bool beyondCounts = false;
  };
  const Case cases[] = {
      {"30000 digits, longer than a value", Kind::Text, std::string(30000, '9')},
      {"30000 blanks", Kind::Text, std::string(30000, ' ')},
      {"blanks around a number, longer than a value", Kind::Text, std::string(5000, ' ') + "5" + std::string(5000, ' ')},
      {"beyond a double", Kind::Text, "1e400", true},
      {"310 digits", Kind::Text, std::string(310, '9'), true},
      {"below a double", Kind::Text, "0." + std::string(400, '0') + "1"},
      {"not a number", Kind::Text, "nan"},
      {"a named pipe", Kind::Pipe, ""},
      {"a link to an endless device", Kind::EndlessDevice, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HarnessOptions o = withMenuStandIn();
    o.start = false;
    o.files["video.fecha"] = "01/02/26";
    Harness h(o);
    for (const char* file : numeric) {
      const auto path = h.dataDir() / file;
      switch (c.kind) {
        case Kind::Text: std::ofstream(path, std::ios::binary) << c.text; break;
        case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Kind::EndlessDevice: std::filesystem::create_symlink("/dev/zero", path); break;
      }
    }
    app::CommandLine cl;
    app::registerScenes(h.rt().scenes());
    app::startGame(h.rt(), cl);
    for (const char* file : numeric) EXPECT_EQ(valueOf(file), (c.beyondCounts ? largest : defaults).at(file)) << file;
    h.runUntil(1600);
    EXPECT_EQ(h.scene(), "menu");
  }
}

TEST(StartUp, AnEarlierVideoDayIsKeptAndAnEmptyOneBecomesToday) {
  {
    HarnessOptions o = withMenuStandIn();
    o.files = {{"video.fecha", "01/02/26"}, {"video.num", "2"}};
    Harness h(o);
    EXPECT_EQ(shell::game().video, "01/02/26");
    EXPECT_EQ(shell::game().numViews, 2);
  }
  HarnessOptions o = withMenuStandIn();
  // "0" stands for no day at all, as it is what reading a missing file gives. The 2 views stored
  // beside it are then dropped.
  o.files = {{"video.fecha", "0"}, {"video.num", "2"}};
  Harness h(o);
  EXPECT_EQ(shell::game().video, h.rt().wallClock().todayText());
  EXPECT_EQ(shell::game().numViews, 0);
  EXPECT_EQ(h.file("video.num"), "0");
}

TEST(StartUp, ADirectoryInAValueFilesPlaceDoesNotStopTheStart) {
  HarnessOptions o = withMenuStandIn();
  o.start = false;
  Harness h(o);
  std::filesystem::create_directories(h.dataDir() / "lives.data");
  app::CommandLine cl;
  app::registerScenes(h.rt().scenes());
  app::startGame(h.rt(), cl);
  EXPECT_EQ(shell::game().lives, 1);
  h.runFor(500);
  EXPECT_EQ(h.scene(), "splash");
}

// The art's words were drawn in the desktop's system font, so the numbers drawn over them match.
std::string labelFont() {
  // A missing file leaves the name empty, which the first ASSERT of the next test reports.
  std::ifstream in(std::string(GLOMBLE_TEST_ASSET_DIR) + "/label_font.txt");
  std::string family;
  std::getline(in, family);
  return family;
}

TEST(StartUp, SimulatorUsesTheSystemFontTheArtIsLabelledInAndDebugStaysOff) {
  Harness h(withMenuStandIn());
  ASSERT_NE(labelFont(), "");
  EXPECT_EQ(shell::game().fontName, labelFont());
  EXPECT_FALSE(shell::game().modo_debug);
  // With debug off the shell's messages don't reach the console.
  EXPECT_EQ(h.console(), "");
  HarnessOptions o = withMenuStandIn();
  // A real device gets a fixed font of its own instead of the desktop's.
  o.device = true;
  o.model = "Pixel";
  Harness phone(o);
  EXPECT_EQ(shell::game().fontName, "Fredoka One");
}

TEST(StartUp, DebugFlagShowsTheLogAndTheMemoryMonitor) {
  HarnessOptions o = withMenuStandIn();
  o.debug = true;
  Harness h(o);
  EXPECT_TRUE(shell::game().modo_debug);
  h.runUntil(15100);
  // The tab before the line end is part of the format: print() puts one after each argument, the
  // last included.
  EXPECT_NE(h.console().find("Desktop\t\n"), std::string::npos) << h.console();
  EXPECT_NE(h.console().find("[SFX] Master volume 1\t\n"), std::string::npos);
  EXPECT_NE(h.console().find("MEMORY = "), std::string::npos);
  EXPECT_NE(h.console().find(" KB\tTEXTURE = "), std::string::npos);
}

TEST(ValueStore, FileFormat) {
  Harness h(withMenuStandIn());
  valueStore::storeValue("karmaPoints.data", 150000);
  EXPECT_EQ(h.file("karmaPoints.data"), "150000");
  EXPECT_EQ(valueStore::readValue("karmaPoints.data"), "150000");
  valueStore::storeValue("rate.data", "SI");
  EXPECT_EQ(h.file("rate.data"), "SI");
  valueStore::storeValue("lives.data", -1);
  EXPECT_EQ(h.file("lives.data"), "-1");
  // Reading a file that isn't there gives "0" and also creates it with that content, so a read can
  // change the folder.
  EXPECT_EQ(valueStore::readValue("never.data"), "0");
  EXPECT_EQ(h.file("never.data"), "0");
  std::ofstream(h.dataDir() / "empty.data").close();
  // An empty file is not a missing one: it reads as empty text and not as "0".
  EXPECT_EQ(valueStore::readValue("empty.data"), "");
}

// A number beyond what the game counts exactly goes to its file as the nearest count, which reads back as
// itself: a store never leaves a text that reads as another number, or as none.
TEST(ValueStore, ANumberBeyondTheLargestCountIsStoredAsIt) {
  Harness h(withMenuStandIn());
  const struct {
    long long stored;
    const char* file;
  } cases[] = {{valueStore::kLargestCount + 50000, "9007199254740992"},
               {LLONG_MAX, "9007199254740992"},
               {-valueStore::kLargestCount - 1, "-9007199254740992"},
               {valueStore::kLargestCount, "9007199254740992"},
               {valueStore::kLargestCount - 1, "9007199254740991"}};
  for (const auto& c : cases) {
    valueStore::storeValue("karmaPoints.data", c.stored);
    EXPECT_EQ(h.file("karmaPoints.data"), c.file) << c.stored;
    EXPECT_EQ(valueStore::wholeNumber(valueStore::readValue("karmaPoints.data")), std::stoll(c.file)) << c.stored;
  }
}

TEST(ValueStore, NumbersAreWholeDecimalTexts) {
  struct Case {
    const char* text;
    std::optional<long long> whole;
  } cases[] = {{"3", 3},         {" 12 ", 12},     {"-1", -1},          {"007", 7},        {"1e3", 1000},
               {"2.5", 2},       {"", std::nullopt}, {"abc", std::nullopt}, {"1x", std::nullopt},
               {"0x10", std::nullopt}, {"inf", std::nullopt},
               {"+3", 3},        {".5", 0},        {"5.", 5},           {"-2.5", -3},      {" \t\r\n8\n", 8},
               {"1e", std::nullopt},   {"1e+", std::nullopt},   {".", std::nullopt},   {"- 3", std::nullopt},
               {"1.2.3", std::nullopt}, {"nan", std::nullopt},  {"--1", std::nullopt},
               {"1 2", std::nullopt},  {"1e-400", 0},         {"1,5", std::nullopt},
               // Beyond what a double counts in ones, the nearest count: what a store of it writes.
               {"9007199254740991", 9007199254740991}, {"9007199254740992", 9007199254740992},
               {"9007199254740993", 9007199254740992}, {"12345678901234567890", 9007199254740992},
               {"-9007199254740993", -9007199254740992}, {"1e400", 9007199254740992}, {"-1e400", -9007199254740992}};
  for (const auto& c : cases) EXPECT_EQ(valueStore::wholeNumber(c.text), c.whole) << c.text;
  // Long runs of digits or blanks cost one pass and no stack.
  const std::string longTexts[] = {std::string(100000, '1'), std::string(100000, ' '), "1" + std::string(100000, '0'),
                                   "0." + std::string(100000, '0') + "1", std::string(100000, ' ') + "7"};
  for (const auto& text : longTexts) EXPECT_NO_FATAL_FAILURE(valueStore::number(text));
  EXPECT_EQ(valueStore::wholeNumber(std::string(100000, ' ') + "7"), 7);
  EXPECT_EQ(valueStore::wholeNumber("0." + std::string(100000, '0') + "1"), 0);
}

// A number is read the same whatever the locale's decimal mark.
TEST(ValueStore, NumbersIgnoreTheLocale) {
  // A later setlocale() may overwrite the text this returns, so it is copied before the loop.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
    // A locale that isn't installed is passed over, so on some hosts fewer of them are tried.
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    EXPECT_EQ(valueStore::number("2.5"), 2.5) << locale;
    EXPECT_EQ(valueStore::number("2,5"), std::nullopt) << locale;
  }
  // The locale belongs to the process and would otherwise leak into later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

struct DeviceCase {
  const char* model;
  const char* environment;
  std::optional<std::pair<double, double>> inches;
  device::Profile expected;  // isSimulator, isApple, is_iPad, is_iPhone, isAndroid, isTablet
};

TEST(DeviceProfile, Flags) {
  // 5.0 by 3.0 is no tablet and 5.1 by 3.0 is, so the limit lies between them; 3.0 by 6.2 shows
  // that the longer side may come second. A simulator isn't a tablet even at 9 by 9. Names are
  // matched by case: "ipad" counts as Android.
  const DeviceCase cases[] = {
      {"iPad", "device", std::nullopt, {false, true, true, false, false, false}},
      {"iPod touch", "device", std::nullopt, {false, true, false, true, false, false}},
      {"Nexus", "device", std::make_pair(5.0, 3.0), {false, false, false, false, true, false}},
      {"Nexus", "device", std::make_pair(5.1, 3.0), {false, false, false, false, true, true}},
      {"Nexus", "device", std::make_pair(3.0, 6.2), {false, false, false, false, true, true}},
      {"Nexus", "simulator", std::make_pair(9.0, 9.0), {true, false, false, false, true, false}},
      {"ipad", "device", std::make_pair(9.0, 9.0), {false, false, false, false, true, true}},
      {"Desktop", "device", std::nullopt, {false, false, false, false, true, false}},
  };
  for (const auto& c : cases) {
    const device::Profile p = device::classify(c.model, c.environment, c.inches);
    const auto& e = c.expected;
    // The tuples compare the six flags in one step. Both lists must name them in the same order.
    EXPECT_EQ(std::tie(p.isSimulator, p.isApple, p.is_iPad, p.is_iPhone, p.isAndroid, p.isTablet),
              std::tie(e.isSimulator, e.isApple, e.is_iPad, e.is_iPhone, e.isAndroid, e.isTablet))
        << c.model << " " << c.environment;
  }
  // An earlier start-up in this process may have loaded a profile already, and that one would be
  // kept.
  device::reset();
  device::load("iPad", "device", std::nullopt);
  EXPECT_TRUE(device::load("Nexus", "simulator", std::nullopt).is_iPad) << "the first load fixes the profile";
}

// A running game that has passed the 100 ms mark at which the background music starts, so channel
// 1 is taken before a test plays its first effect.
struct Sounds : Harness {
  Sounds() : Harness(withMenuStandIn()) { runUntil(200); }  // the audio set-up has run
  // Returns the channel that was used, or 0 if nothing was played. sfx::play() writes the channel
  // it found back into the options. The search starts at 2, since 1 belongs to the music.
  int play(const engine::Sound& s, int from = 2) {
    engine::PlayOptions o;
    o.channel = from;
    return sfx::play(s, o) ? o.channel : 0;
  }
};

TEST(SoundBank, EffectsTakeTheFirstFreeChannelFromTheOneAskedFor) {
  Sounds s;
  const auto& fx = sfx::effects();
  ASSERT_TRUE(fx.coinSound) << "the sound files are made by the build";
  EXPECT_EQ(s.play(fx.coinSound), 2);
  EXPECT_EQ(s.play(fx.bounceSound), 3);
  EXPECT_EQ(s.play(fx.tapSound), 4);
  auto& audio = s.rt().audio();
  audio.pause(2);
  audio.stop(3);
  // Channel 2 is paused, 3 was stopped and 4 still plays, so the first free one from 2 on is 3.
  EXPECT_EQ(s.play(fx.tapSound), 3) << "a paused channel counts as busy";
}

TEST(SoundBank, ChannelSixHeldByTheLoopIsSkipped) {
  Sounds s;
  const auto& fx = sfx::effects();
  engine::PlayOptions loop;
  loop.channel = 6;
  // -1 repeats the sound without end, so the channel stays taken.
  loop.loops = -1;
  ASSERT_TRUE(sfx::play(fx.ufo, loop));
  // These four take channels 2 to 5. The next in line would be 6, which the loop holds, so the
  // fifth gets 7.
  for (int i = 0; i < 4; ++i) s.play(fx.coinSound);
  EXPECT_EQ(s.play(fx.coinSound), 7);
}

TEST(SoundBank, SwitchesSilenceEffectsAndTracks) {
  Sounds s;
  auto& audio = s.rt().audio();
  EXPECT_TRUE(audio.isChannelPlaying(1)) << "the background music started 100 ms after start-up";
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.6);
  EXPECT_DOUBLE_EQ(audio.volume(5), 0.8);
  shell::game().soundOn = 0;
  EXPECT_EQ(s.play(sfx::effects().coinSound), 0);
  EXPECT_FALSE(audio.isChannelActive(2));
  shell::game().musicOn = 0;
  // The background music is still on channel 1. Unless it is stopped first, the check below
  // couldn't tell it from a newly started track.
  audio.stop(1);
  sfx::playTrack(2);
  EXPECT_FALSE(audio.isChannelActive(1));
}

TEST(Keys, ActOnReleaseOnlyAndBackInTheSplashGoesToTheMenu) {
  Harness h(withMenuStandIn());
  h.runUntil(600);
  ASSERT_EQ(h.scene(), "splash");
  h.rt().key("back", engine::KeyPhase::Down);
  h.runFor(100);
  EXPECT_EQ(h.scene(), "splash");
  h.rt().key("back", engine::KeyPhase::Up);
  h.runFor(100);
  EXPECT_EQ(h.scene(), "menu");
  // Well past the 1400 ms at which the splash would have asked for the menu itself.
  h.runUntil(3000);
  // The splash's own timer was cancelled when it hid: the menu was asked for once.
  int menus = 0;
  // Each comparison adds 1 when it is true and 0 when it isn't.
  for (const auto& r : h.rt().scenes().requests()) menus += r.second == "menu";
  EXPECT_EQ(menus, 1);
}

TEST(Keys, MenuKeyInTheSplashHasNoPreviousScene) {
  Harness h(withMenuStandIn());
  h.runUntil(600);
  h.key("m");
  // The splash is the first scene of the run, so there is none to go back to and the key changes
  // nothing.
  h.runFor(100);
  EXPECT_EQ(h.scene(), "splash");
}

// Each name of the menu key, in a scene entered from the menu: back to the menu, sliding in from the right over
// 800 ms (the menu removes the scene it leaves as it comes). In the menu itself it does nothing.
TEST(Keys, TheMenuKeySlidesBackToThePreviousScene) {
  for (const char* menuKey : {"m", "menu"}) {
    Harness h;
    h.runUntil(3000);
    ASSERT_EQ(h.scene(), "menu");
    h.key(menuKey);
    h.runFor(1000);
    EXPECT_EQ(h.scene(), "menu") << menuKey;
    EXPECT_EQ(h.rt().scenes().requests().size(), 2u) << menuKey << ": nothing asked for in the menu";
    h.tap(712.5, 263);  // the settings button
    h.runFor(1000);
    ASSERT_EQ(h.scene(), "settings");

    h.key(menuKey);
    const double pressedAt = h.now();
    h.runFor(400 + 1000.0 / 30);  // up to the frame half-way through the slide
    auto& scenes = h.rt().scenes();
    ASSERT_EQ(scenes.currentName(), "menu") << menuKey;
    ASSERT_TRUE(scenes.isChanging()) << menuKey;
    EXPECT_EQ(scenes.requests().back(), std::make_pair(pressedAt, std::string("menu"))) << menuKey;
    EXPECT_DOUBLE_EQ(scenes.current()->view().x, 1425 / 2.0) << menuKey;
    h.runFor(400);
    EXPECT_FALSE(scenes.isChanging()) << menuKey << ": the slide takes 800 ms";
    EXPECT_DOUBLE_EQ(scenes.current()->view().x, 0) << menuKey;
  }
}

TEST(Keys, BackInTheMenuAsksWhetherToQuit) {
  Harness h(withMenuStandIn());
  h.runUntil(3000);
  ASSERT_EQ(h.scene(), "menu");
  h.key("escape");
  auto* alert = h.rt().dialogs().openAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Quit game");
  EXPECT_EQ(alert->message, "Do you want to Leave the Game?");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Yes", "No"}));
  // Answers are numbered from 1 in the order of the buttons: 2 is "No" and 1 is "Yes".
  h.rt().dialogs().answer(2);
  EXPECT_FALSE(h.rt().quitRequested());
  h.key("escape");
  h.rt().dialogs().answer(1);
  EXPECT_TRUE(h.rt().quitRequested());
}

// The quit question takes the back key as its "No": a second press never asks again on top of it.
TEST(Keys, BackOnTheQuitQuestionAnswersNo) {
  for (const char* back : {"escape", "back"}) {
    Harness h(withMenuStandIn());
    h.runUntil(3000);
    ASSERT_EQ(h.scene(), "menu");
    auto& dialogs = h.rt().dialogs();
    h.key(back);
    ASSERT_TRUE(dialogs.isOpen()) << back;
    h.key(back);
    EXPECT_FALSE(dialogs.isOpen()) << back;
    EXPECT_EQ(dialogs.queued(), 0u) << back;
    h.runFor(1100);
    EXPECT_FALSE(h.rt().quitRequested()) << back;
    EXPECT_EQ(h.scene(), "menu") << back;
    h.key(back);
    EXPECT_TRUE(dialogs.isOpen()) << back << ": the next press asks again";
  }
}

TEST(Keys, VolumeIsClampedAndOneBarIsShown) {
  Harness h(withMenuStandIn());
  h.runUntil(300);
  auto& audio = h.rt().audio();
  h.key("+");
  auto first = common_libs::barra_volumen();
  ASSERT_TRUE(first);
  h.key("volumeUp");
  // The handle doesn't own the bar, so it turns false once the bar has been removed.
  EXPECT_FALSE(first) << "a later press replaces the bar";
  // The volume was already at its highest, so two more presses leave it at 1. The bar's width
  // follows the volume: 140 at full and 0 at silence.
  EXPECT_DOUBLE_EQ(audio.volume(), 1.0);
  EXPECT_DOUBLE_EQ(common_libs::barra_volumen()->width(), 140);
  // Seven presses are enough to get from 1 down to 0, and it must not go below.
  for (int i = 0; i < 7; ++i) h.key("numPad-");
  EXPECT_DOUBLE_EQ(audio.volume(), 0.0);
  EXPECT_DOUBLE_EQ(common_libs::barra_volumen()->width(), 0);
  EXPECT_TRUE(common_libs::skin());
  // After the fade the bar and its skin still exist but can't be seen, which is why their alpha
  // can be read.
  h.runFor(1600);
  EXPECT_DOUBLE_EQ(common_libs::barra_volumen()->alpha, 0);
  EXPECT_DOUBLE_EQ(common_libs::skin()->alpha, 0);
}

TEST(Keys, EachVolumeKeyStepsByAFifth) {
  Harness h(withMenuStandIn());
  h.runUntil(300);
  auto& audio = h.rt().audio();
  ASSERT_DOUBLE_EQ(audio.volume(), 1.0);
  // In turn from full volume: every name of each key, down and back up.
  const struct {
    const char* key;
    double volume;
  } presses[] = {{"-", 0.8}, {"numPad-", 0.6}, {"volumeDown", 0.4},
                 {"+", 0.6}, {"numPad+", 0.8}, {"volumeUp", 1.0}};
  for (const auto& press : presses) {
    h.key(press.key);
    EXPECT_NEAR(audio.volume(), press.volume, 1e-9) << press.key;
    EXPECT_NEAR(common_libs::barra_volumen()->width(), 140 * press.volume, 1e-6) << press.key;
  }
}

TEST(DebugLog, ArgumentsWithTabsAndOneLineEnd) {
  Harness h(withMenuStandIn());
  shell::game().modo_debug = true;
  common_libs::print("a", 1, true, 2.5);
  // An empty value ends the line: the arguments after it are dropped, so this prints "until", a
  // tab and a line end. On its own, below, it prints just the line end.
  common_libs::print("until", std::nullopt, "not this");
  common_libs::print(std::nullopt);
  shell::game().modo_debug = false;
  common_libs::print("hidden");
  EXPECT_EQ(h.console(), "a\t1\ttrue\t2.5\t\nuntil\t\n\n");
}

TEST(CountUp, CountsUpToTheTargetInSevenPlaces) {
  Harness h(withMenuStandIn());
  auto text = h.rt().display().newText(nullptr, "", 0, 0, "DejaVu Sans", 20);
  std::vector<std::string> seen;
  bool done = false;
  showScore(engine::Handle<engine::Text>(text), 1234, 1000, [&] { done = true; });
  // Notes the text once a frame, so the steps in between can be checked as well as the result.
  h.rt().core().frames.add([&] { seen.push_back(text->text()); });
  h.runFor(1100);
  EXPECT_TRUE(done);
  // Four digits, filled up on the left with three blanks.
  EXPECT_EQ(text->text(), "   1234");
  int last = -1;
  for (const auto& s : seen) {
    // The text starts out empty and may be noted before the count has written to it.
    if (s.empty()) continue;
    ASSERT_EQ(s.size(), 7u) << s;
    // stoi() skips the blanks in front.
    const int v = std::stoi(s);
    EXPECT_GE(v, last);
    EXPECT_LE(v, 1234);
    last = v;
  }
  // Seven places are a minimum: a number of eight digits isn't cut.
  EXPECT_EQ(functions::scoreText(12345678), "12345678");
  EXPECT_EQ(functions::scoreText(0), "      0");
}

TEST(CountUp, ARemovedTextStillCompletesOnTime) {
  Harness h(withMenuStandIn());
  auto text = h.rt().display().newText(nullptr, "", 0, 0, "DejaVu Sans", 20);
  engine::Handle<engine::Text> handle(text);
  bool done = false;
  showScore(handle, 500, 1000, [&] { done = true; });
  h.runFor(300);
  text->removeSelf();
  // Removing the text from the stage isn't enough while this pointer still owns it. After the
  // reset the count's handle points to nothing.
  text.reset();
  // 300 + 800 = 1100 ms, just past the 1000 the count was given. The callback must still come, or
  // whatever waits for it would hang.
  h.runFor(800);
  EXPECT_TRUE(done);
}

TEST(ShadowedText, ShadowLiesBehindAndOffset) {
  Harness h(withMenuStandIn());
  auto [text, shadow] = functions::createTextWithShadow(42, 100, 50, "DejaVu Sans", 20, 2);
  EXPECT_EQ(text->text(), "42");
  EXPECT_EQ(shadow->text(), "42");
  // The last argument, 2, is the offset in both directions: 100 + 2 and 50 + 2.
  EXPECT_DOUBLE_EQ(shadow->x, 102);
  EXPECT_DOUBLE_EQ(shadow->y, 52);
  EXPECT_DOUBLE_EQ(shadow->color.a, 0.8);
  const auto& stage = h.rt().display().stage().children();
  const auto shadowAt = std::find(stage.begin(), stage.end(), shadow.lock());
  const auto textAt = std::find(stage.begin(), stage.end(), text.lock());
  // Children are drawn in the order of the list, so the earlier one lies behind.
  EXPECT_LT(shadowAt, textAt);
}

// A game with one button of 50 by 50 centred on (200, 200), which covers 175 to 225 each way. The
// callbacks add words to the log, so a test sees which of them ran and in what order.
struct ButtonFixture : Harness {
  std::shared_ptr<buttons::Button> button;
  std::string log;
  explicit ButtonFixture(bool withOver = true, bool withLocked = false) : Harness(withMenuStandIn()) {
    buttons::ButtonOptions o;
    o.defaultFile = "pause.png";
    if (withOver) o.over = "pause_on.png";
    if (withLocked) o.locked = "skip_level_locked.png";
    o.width = 50;
    o.height = 50;
    o.x = 200;
    o.y = 200;
    o.onPress = [this](const engine::TouchEvent&) {
      log += "press ";
      // False means that the press doesn't use up the touch; the last test of this file relies on
      // it.
      return false;
    };
    o.onRelease = [this](const engine::TouchEvent&) {
      log += "release ";
      return true;
    };
    button = buttons::newButton(o);
    runUntil(600);  // the splash has faded in: touches are no longer ignored
  }
};

TEST(Button, ReleaseOnlyInsideAndEdgesCount) {
  ButtonFixture b;
  b.touch(engine::TouchPhase::Began, 200, 200);
  EXPECT_FALSE(b.button->defaultImage()->isVisible);
  EXPECT_TRUE(b.button->overImage()->isVisible);
  b.touch(engine::TouchPhase::Moved, 400, 400);
  // Sliding off the button brings back its normal look, although the touch still belongs to it.
  EXPECT_TRUE(b.button->defaultImage()->isVisible);
  b.touch(engine::TouchPhase::Ended, 400, 400);
  EXPECT_EQ(b.log, "press ");
  b.log.clear();
  b.touch(engine::TouchPhase::Began, 200, 200);
  b.touch(engine::TouchPhase::Moved, 400, 400);
  // 200 + 25 = 225 on both axes. Only the place where the finger is lifted decides: being outside
  // in between doesn't spoil the release.
  b.touch(engine::TouchPhase::Ended, 225, 225);  // back inside, on the corner
  EXPECT_EQ(b.log, "press release ");
  EXPECT_FALSE(b.button->isFocus);
}

TEST(Button, LockedWhilePressedFinishesTheTouchWithoutRelease) {
  ButtonFixture b;
  b.touch(engine::TouchPhase::Began, 200, 200);
  b.button->lock();
  // The end of the touch must still reach the locked button, or it would stay focused and keep its
  // pressed look.
  b.touch(engine::TouchPhase::Ended, 200, 200);
  EXPECT_EQ(b.log, "press ");
  EXPECT_FALSE(b.button->isFocus);
  EXPECT_FALSE(b.button->overImage()->isVisible);
  b.touch(engine::TouchPhase::Began, 200, 200);
  EXPECT_EQ(b.log, "press ") << "a locked button ignores touches";
}

TEST(Button, LockAndUnlockSwapTheLockedLook) {
  ButtonFixture b(false, true);
  b.button->lock();
  EXPECT_TRUE(b.button->lockedImage()->isVisible);
  EXPECT_FALSE(b.button->defaultImage()->isVisible);
  // lock() and unlock() change the flag and the pictures together; writing the flag changes
  // nothing that is seen.
  b.button->isLocked = false;  // a direct write lets touches through, the look stays
  b.touch(engine::TouchPhase::Began, 200, 200);
  EXPECT_EQ(b.log, "press ");
  EXPECT_TRUE(b.button->lockedImage()->isVisible);
  b.touch(engine::TouchPhase::Ended, 200, 200);
  b.button->unlock();
  EXPECT_FALSE(b.button->lockedImage()->isVisible);
  EXPECT_TRUE(b.button->defaultImage()->isVisible);
}

TEST(Button, APressCallbackThatConsumesNothingLetsTheTouchThrough) {
  ButtonFixture b;
  bool below = false;
  auto under = b.rt().display().newRect(nullptr, 200, 200, 300, 300);
  // Assigns and returns true in one step, so this rectangle notes the touch and uses it up.
  under->touch = [&](const engine::TouchEvent&) { return below = true; };
  // The rectangle was added later and lies in front, so without this it would get the touch first
  // and the test would prove nothing.
  b.button->toFront();
  b.touch(engine::TouchPhase::Began, 200, 200);
  EXPECT_TRUE(below);
}

}  // namespace
