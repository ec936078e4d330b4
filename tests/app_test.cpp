// Runs the real binary, headless and in a window under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/documents.hpp"
#include "tests/support/engine/crash_states.hpp"
#include "tests/support/picture.hpp"
#include "tests/support/shell_quote.hpp"
#include "tests/support/window_environment.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct ProgramRun {
  int exitCode;
  std::string output;
};

ProgramRun runGlomble(const std::string& args, const std::string& prefix = "") {
  const fs::path out = fs::temp_directory_path() / ("glomble-app-test-" + std::to_string(::getpid()) + ".txt");
  const std::string cmd = prefix + " " + testing_support::shellQuoted(GLOMBLE_BINARY) + " " + args + " > " +
                          testing_support::shellQuoted(out) + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The game's own lines of its output (a sanitizer's report of its suppressions may follow them).
std::vector<std::string> gameLines(const std::string& output) {
  std::istringstream lines(output);
  std::vector<std::string> ours;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("glomble: ", 0) == 0 || line.rfind("[engine]", 0) == 0) ours.push_back(line);
  return ours;
}

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("glomble-app-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

std::string writeScript(const std::string& name, const std::string& text) {
  const fs::path p = scratch(name);
  std::ofstream(p) << text;
  return p.string();
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CommandLine, BadArgumentsExitWithTwoAndNameTheArgument) {
  struct Case {
    const char* args;
    const char* named;
  } cases[] = {
      {"--headless --window 12by7", "--window"},
      {"--headless --content 0x900", "--content"},
      {"--headless --ads-fail sometimes", "--ads-fail"},
      {"--headless --today 2026-1-1", "--today"},
      {"--headless --run-ms -5", "--run-ms"},
      {"--headless --no-such-flag", "--no-such-flag"},
      // Each of these once ended in an uncaught exception or a crash, or ran no frame.
      {"--headless --run-ms nan", "--run-ms"},
      {"--headless --seed -1", "--seed"},
      {"--headless --data-dir \"\"", "--data-dir"},
      {"--headless --content 16384x1", "--content"},
  };
  const std::string digits310(310, '9'), digits30000(30000, '9');
  const std::string hostile[][2] = {
      {"--headless --window " + digits310 + "x5", "--window"},
      {"--headless --content 5x" + digits30000, "--content"},
      {"--headless --inches 0." + std::string(400, '0') + "1x3", "--inches"},
      {"--headless --inches " + digits310 + "x3", "--inches"},
  };
  for (const auto& [args, named] : hostile) {
    const ProgramRun r = runGlomble(args);
    EXPECT_EQ(r.exitCode, 2) << args.substr(0, 60);
    EXPECT_NE(r.output.find(named), std::string::npos) << r.output.substr(0, 300);
  }
  for (const auto& c : cases) {
    const ProgramRun r = runGlomble(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
  }
}

TEST(CommandLine, BadScriptLineExitsWithTwoAndNamesTheLine) {
  // A time of 1e300 was once taken, and the run never ended; a pull to 1e38 once won a level at once.
  for (const char* bad : {"200 touch sideways 1 2", "1e300 quit", "200 touch moved 285 1e38", "200 tap -1000001 0"}) {
    const std::string script = writeScript("bad.txt", std::string("# a comment\n100 tap 10 10\n") + bad + "\n");
    const ProgramRun r = runGlomble("--headless --script " + script);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
  }
}

TEST(CommandLine, AScriptThatIsNoFileOfTextExitsWithTwo) {
  const fs::path folder = scratch("a-folder");
  fs::create_directories(folder);
  for (const std::string& script : {folder.string(), std::string("/dev/zero")}) {
    const ProgramRun r = runGlomble("--headless --script " + script);
    EXPECT_EQ(r.exitCode, 2) << script;
    EXPECT_NE(r.output.find(script), std::string::npos) << r.output;
  }
}

// Without a display the window can't open: one line says so, and the run ends at once. What SDL and the sound
// system print on the way (no Wayland runtime folder, no sound card, no such sound driver) is for --debug only.
TEST(Window, NoDisplayToOpenAWindowOnEndsTheRunWithOneLine) {
  const std::string line = "glomble: no window to play in (no display to open it on); --headless runs without one\n";
  const std::string args = "--data-dir " + scratch("data-nodisplay").string() + " --window 800x600";
  // `env` takes what it unsets before what it sets. A sanitizer build would list its suppressions at the end.
  auto environment = [](const std::string& video, const std::string& sound) {
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR";
    for (const std::string& v : {video, sound})
      if (v.find('=') == std::string::npos) env += " -u " + v;
    for (const std::string& v : {video, sound})
      if (v.find('=') != std::string::npos) env += " " + v;
    return env + " LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\"";
  };
  // Left to itself SDL then picks its offscreen driver; asked for X it fails to start.
  for (const char* video : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"})
    for (const char* sound : {"SDL_AUDIODRIVER", "SDL_AUDIODRIVER=nosuchdriver"}) {
      const std::string env = environment(video, sound);
      const ProgramRun r = runGlomble(args, env);
      EXPECT_EQ(r.exitCode, 1) << env;
      if (std::string(video) == "SDL_VIDEODRIVER")
        EXPECT_EQ(r.output, line) << env;
      else
        EXPECT_EQ(r.output.rfind("glomble: no window to play in (SDL could not start: ", 0), 0) << env << ": " << r.output;
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << env << ": " << r.output;
    }
  const ProgramRun debug = runGlomble(args + " --debug", environment("SDL_VIDEODRIVER", "SDL_AUDIODRIVER=nosuchdriver"));
  EXPECT_EQ(debug.exitCode, 1);
  EXPECT_NE(debug.output.find("no audio device, the game runs silent"), std::string::npos) << debug.output;
  EXPECT_NE(debug.output.find(line), std::string::npos) << debug.output;
}

// A second run on a data folder that a run uses says so in one line naming the folder, and changes nothing
// in it: not the other's journal, not its temporaries, not a value.
TEST(Headless, ASecondRunOnAFolderInUseExitsWithOneAndChangesNothing) {
  const fs::path data = scratch("data-in-use");
  fs::remove_all(data);
  testing_support::resetFolder(data, {{"lives.data", "3"},
                                      {"karmaPoints.data..tmp", "5"},
                                      {engine::documentsJournal::kFileName,
                                       engine::documentsJournal::encode({{"lives.data", "4"}, {"rate.data", "SI"}})}});
  engine::Documents first(data);
  ASSERT_EQ(first.claim(), engine::FolderLock::State::Held);
  const testing_support::Files before = testing_support::folderFiles(data);
  const ProgramRun r = runGlomble("--headless --run-ms 3000 --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> ours = gameLines(r.output);
  ASSERT_EQ(ours.size(), 1u) << r.output;
  EXPECT_NE(ours[0].find(data.string()), std::string::npos) << r.output;
  EXPECT_EQ(testing_support::folderFiles(data), before);
}

// An output that can't be written whole (a full disk, a folder that isn't there) is an error naming the
// file, and the run's exit code is 3.
TEST(Headless, AnOutputThatCannotBeWrittenEndsTheRunWithThree) {
  const std::string missing = (scratch("no-such-folder") / "out").string();
  const std::string cases[][2] = {
      {"--dump /dev/full", "/dev/full"},
      {"--screenshot /dev/full", "/dev/full"},
      {"--dump " + missing, missing},
      {"--script " + writeScript("dump-full.txt", "500 dump /dev/full\n"), "/dev/full"},
      {"--script " + writeScript("shot-full.txt", "500 screenshot /dev/full\n"), "/dev/full"},
  };
  for (const auto& [args, file] : cases) {
    const ProgramRun r =
        runGlomble("--headless --run-ms 1000 --data-dir " + scratch("data-full").string() + " " + args);
    EXPECT_EQ(r.exitCode, 3) << args << ": " << r.output;
    EXPECT_NE(r.output.find("\"" + file + "\" could not be written"), std::string::npos) << args << ": " << r.output;
  }
}

// A disk that fills up part-way through an output (here a limit on file sizes stands in for it) leaves no
// cut file behind, nor a part of one beside it.
TEST(Headless, AnOutputCutShortLeavesNoFile) {
  for (const char* flag : {"--dump", "--screenshot"}) {
    const fs::path folder = scratch(std::string("cut-short") + flag);
    fs::create_directories(folder);
    const fs::path out = folder / "out";
    const ProgramRun r = runGlomble("--headless --run-ms 1000 --data-dir " + scratch("data-cut").string() + " " +
                                        flag + " " + out.string(),
                                    "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(r.exitCode, 3) << flag << ": " << r.output;
    EXPECT_TRUE(fs::is_empty(folder)) << flag;
  }
}

// A message that echoes a file name or a script's text shows every byte of it, on one line: a NUL does not
// end it, and a terminal's escape does nothing.
TEST(CommandLine, AMessageShowsEveryByteItEchoes) {
  const std::string script = writeScript("bad\x1b[2Jname.txt", std::string("100 ta\0p 1 2\n", 13));
  const ProgramRun r = runGlomble("--headless --script \"" + script + "\"");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("bad\\x1B[2Jname.txt: line 1: unknown event \"ta\\x00p\"\n"), std::string::npos) << r.output;

  // The engine's own errors too: a screenshot that can't be written names its file escaped.
  const ProgramRun shot = runGlomble("--headless --run-ms 100 --data-dir " + scratch("data-echo").string() +
                                     " --screenshot \"" + scratch("no-folder").string() + "/a\x1b[2Jb.png\"");
  EXPECT_EQ(shot.exitCode, 3);
  EXPECT_NE(shot.output.find("/a\\x1B[2Jb.png\" could not be written"), std::string::npos) << shot.output;
  EXPECT_EQ(shot.output.find('\x1b'), std::string::npos) << shot.output;
}

// An unknown scene is told in one line that names the scenes there are.
TEST(CommandLine, AnUnknownSceneIsOneLineNamingTheScenes) {
  const ProgramRun r =
      runGlomble("--headless --run-ms 100 --data-dir " + scratch("data-scene").string() + " --scene nowhere");
  EXPECT_EQ(r.exitCode, 2);
  const std::vector<std::string> ours = gameLines(r.output);
  ASSERT_EQ(ours.size(), 1u) << r.output;
  for (const char* part : {"--scene wants the name of a scene", "level1 to level20", "menu", "lose-silent",
                           "got \"nowhere\""})
    EXPECT_NE(ours[0].find(part), std::string::npos) << part << ": " << ours[0];
  // Refused before the start-up stores its first values.
  EXPECT_TRUE(!fs::exists(scratch("data-scene")) || fs::is_empty(scratch("data-scene")));
}

// A stored text that is not UTF-8 is escaped in the dump, which is written all the same.
TEST(Headless, ADumpOfStoredBytesThatAreNotUtf8IsWritten) {
  const fs::path data = scratch("data-bytes"), dump = scratch("bytes.json");
  fs::create_directories(data);
  std::ofstream(data / "video.fecha", std::ios::binary) << "\xFF\xFE";
  std::ofstream(data / "rate.data", std::ios::binary) << "S\xC0I";
  ASSERT_EQ(runGlomble("--headless --run-ms 100 --data-dir " + data.string() + " --dump " + dump.string()).exitCode, 0);
  const json d = json::parse(readAll(dump), nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["state"]["video"], "\\xFF\\xFE");
  EXPECT_EQ(d["state"]["rate"], "S\\xC0I");
}

TEST(Headless, SameScriptTwiceGivesByteIdenticalScreenshots) {
  const std::string script =
      writeScript("shots.txt", "500 tap 400 500\n900 screenshot " + scratch("a.png").string() + "\n1000 quit\n");
  const std::string script2 =
      writeScript("shots2.txt", "500 tap 400 500\n900 screenshot " + scratch("b.png").string() + "\n1000 quit\n");
  const std::string data = " --data-dir " + scratch("data-shots").string();
  ASSERT_EQ(runGlomble("--headless --seed 7 --script " + script + data).exitCode, 0);
  ASSERT_EQ(runGlomble("--headless --seed 7 --script " + script2 + data).exitCode, 0);
  const std::string a = readAll(scratch("a.png")), b = readAll(scratch("b.png"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(Headless, DumpNamesTheTimeAndTheScenes) {
  const fs::path dump = scratch("dump.json");
  const std::string data = scratch("data-dump").string();
  ASSERT_EQ(runGlomble("--headless --run-ms 1000 --data-dir " + data + " --dump " + dump.string()).exitCode, 0);
  const std::string text = readAll(dump);
  EXPECT_NE(text.find("\"time_ms\": 1000"), std::string::npos) << text;
  EXPECT_NE(text.find("\"scenes\""), std::string::npos);
  EXPECT_NE(text.find("\"state\""), std::string::npos);
}

// The design frame with a fresh documents folder, so that places are the ones the screens compute.
std::string designRun(const std::string& name) {
  return "--headless --content 1425x900 --seed 1 --today 2026-03-14 --data-dir " + scratch(name + "-data").string();
}

json readJson(const fs::path& p) { return json::parse(readAll(p), nullptr, false); }

// Frames fall at n × 1000/30 ms: an event at 2510 ms is taken by the frame of 2533.3 ms.
TEST(ScriptEnd, ALastEventBetweenFramesIsStillTaken) {
  const fs::path dump = scratch("between.json");
  // The menu's play button, once the menu's fade has ended.
  const std::string script = writeScript("between.txt", "2510 tap 712.5 338\n");
  ASSERT_EQ(runGlomble(designRun("between") + " --script " + script + " --dump " + dump.string()).exitCode, 0);
  const json d = readJson(dump);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scenes"].back(), json::parse(R"([2533, "level1"])")) << d["scenes"];
  EXPECT_EQ(d["time_ms"], 2567) << "the run ends with the frame that took the tap";
}

TEST(ScriptEnd, ALastDumpAndScreenshotAreWritten) {
  const fs::path dump = scratch("last.json"), shot = scratch("last.png");
  fs::remove(dump);
  fs::remove(shot);
  const std::string script =
      writeScript("last.txt", "1510 screenshot " + shot.string() + "\n1510 dump " + dump.string() + "\n");
  ASSERT_EQ(runGlomble(designRun("last") + " --script " + script).exitCode, 0);
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u);
  const json d = readJson(dump);
  ASSERT_FALSE(d.is_discarded()) << "no dump written";
  EXPECT_EQ(d["time_ms"], 1533);
}

TEST(ScriptEnd, AQuitEndsTheRunAtOnce) {
  const fs::path late = scratch("late.json"), end = scratch("quit-end.json");
  fs::remove(late);
  const std::string script = writeScript("quit.txt", "100 quit\n3000 dump " + late.string() + "\n");
  ASSERT_EQ(runGlomble(designRun("quit") + " --script " + script + " --dump " + end.string()).exitCode, 0);
  EXPECT_FALSE(fs::exists(late)) << "an event after the quit ran";
  EXPECT_EQ(readJson(end)["time_ms"], 133) << "frame 3 (100 ms) takes the quit and is the last";
}

// The object of that name in a dump's objects, or null.
json dumpedObject(const json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return o;
  return nullptr;
}

struct Place {
  const char* name;
  double x, y;
};

void expectPlaces(const json& dump, std::initializer_list<Place> places) {
  for (const Place& p : places) {
    const json o = dumpedObject(dump, p.name);
    ASSERT_TRUE(o.is_object()) << p.name << " is not in " << dump["objects"];
    EXPECT_DOUBLE_EQ(o["x"].get<double>(), p.x) << p.name;
    EXPECT_DOUBLE_EQ(o["y"].get<double>(), p.y) << p.name;
    EXPECT_EQ(o["shown"], true) << p.name;
  }
}

TEST(HeadlessDump, TheMenusButtonsStandInAColumnAtTheMiddle) {
  const fs::path dump = scratch("menu-objects.json");
  const std::string script = writeScript("menu-objects.txt", "2000 dump " + dump.string() + "\n");
  ASSERT_EQ(runGlomble(designRun("menu-objects") + " --script " + script).exitCode, 0);
  const json d = readJson(dump);
  ASSERT_FALSE(d.is_discarded());
  ASSERT_EQ(d["scene"], "menu");
  // From 0.4 h less a quarter of the panel (388), a step apart: a button's height and a gap, 63 + 10 × 1.2.
  expectPlaces(d, {{"settings_btn", 712.5, 263}, {"play_btn", 712.5, 338}, {"exit_btn", 712.5, 413}});
  const json play = dumpedObject(d, "play_btn");
  EXPECT_DOUBLE_EQ(play["width"].get<double>(), 213 * 1.2);
  EXPECT_DOUBLE_EQ(play["height"].get<double>(), 63 * 1.2);
  for (const char* engineGroup : {"stage", "scenes", "menu", "splash"})
    EXPECT_TRUE(dumpedObject(d, engineGroup).is_null()) << engineGroup;
}

TEST(HeadlessDump, LevelOneShowsTheFoodTheMorpTheCoinsAndTheLivesText) {
  const std::string run = designRun("level1-objects");
  fs::create_directories(scratch("level1-objects-data"));
  std::ofstream(scratch("level1-objects-data") / "resumeLVL.data") << "1";
  std::ofstream(scratch("level1-objects-data") / "furthestLVL.data") << "1";
  const fs::path dump = scratch("level1-objects.json");
  const std::string script = writeScript("level1-objects.txt", "2500 tap 712.5 338\n5000 dump " + dump.string() + "\n");
  ASSERT_EQ(runGlomble(run + " --script " + script).exitCode, 0);
  const json d = readJson(dump);
  ASSERT_FALSE(d.is_discarded());
  ASSERT_EQ(d["scene"], "level1");
  // The food at (0.2 w, 0.75 h), the morp at (w − 0.275 w, 0.8 h).
  expectPlaces(d, {{"player", 285, 675}, {"finish", 1033.125, 720}});
  for (const char* name : {"coin1", "coin2", "coin3", "livesText"})
    EXPECT_EQ(dumpedObject(d, name)["shown"], true) << name << " in " << d["objects"];
  EXPECT_EQ(dumpedObject(d, "targetRing")["shown"], false) << "the ring shows only while aiming";
}

TEST(Headless, WithoutADataFolderTheValuesGoToTheUsersGameFolder) {
  const fs::path xdg = scratch("xdg");
  fs::remove_all(xdg);
  ASSERT_EQ(runGlomble("--headless --run-ms 100", "XDG_DATA_HOME=\"" + xdg.string() + "\"").exitCode, 0);
  EXPECT_TRUE(fs::exists(xdg / "glomble" / "lives.data"));
}

// Mean absolute difference of two same-sized PNGs, per colour channel (0..255); negative when they differ in size.
// The mean difference of one channel between two pictures of one size; -1 for pictures that differ in size.
double meanDifference(const fs::path& a, const fs::path& b) {
  const testing_support::Picture pa = testing_support::readPicture(a), pb = testing_support::readPicture(b);
  if (pa.empty() || pa.width != pb.width || pa.height != pb.height) return -1;
  double total = 0;
  for (std::size_t i = 0; i < pa.rgb.size(); ++i) total += testing_support::difference(pa.rgb[i], pb.rgb[i]);
  return total / (3.0 * static_cast<double>(pa.rgb.size()));
}

bool isBlank(const fs::path& png) {
  const testing_support::Picture p = testing_support::readPicture(png);
  for (int y = 0; y < p.height; y += 7)
    for (int x = 0; x < p.width; x += 7)
      if (p.at(x, y) != p.rgb[0]) return false;
  return true;
}

// The window shows what the headless run draws at the same game time (GL and software blending may differ by one).
TEST(Window, TheRealBinaryDrawsInAWindowUnderXvfb) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path windowShot = scratch("window.png"), headlessShot = scratch("headless.png");
  fs::remove(windowShot);
  // The menu stands on screen by then (the splash's fade to it leaves the screen black for a moment).
  const std::string script = writeScript("window.txt", "2500 screenshot " + windowShot.string() + "\n2600 quit\n");
  const ProgramRun r = runGlomble("--seed 3 --data-dir " + scratch("data-w").string() + " --window 1280x720 --script " + script,
                           testing_support::windowEnvironment() + " xvfb-run -a -s '-screen 0 1280x720x24'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(windowShot)) << r.output;
  const std::string headless = writeScript("headless.txt", "2500 screenshot " + headlessShot.string() + "\n2600 quit\n");
  ASSERT_EQ(runGlomble("--headless --seed 3 --data-dir " + scratch("data-h").string() + " --window 1280x720 --script " +
                       headless).exitCode, 0);
  EXPECT_FALSE(isBlank(windowShot));
  const double diff = meanDifference(windowShot, headlessShot);
  EXPECT_GE(diff, 0) << "the screenshots differ in size";
  EXPECT_LT(diff, 3.0);
}

}  // namespace
