// Software drawing takes shortcuts (opaque images unblended, transparent parts skipped, scaled copies kept and
// drawn 1:1, the clear left out under a covering image, rotated walls drawn once into a layer); each must give
// the pixels SDL's own general path gives. Every built level is played through its pinned winning shot, and
// every screen is visited, with every third frame drawn both ways and compared pixel for pixel. A scene's images go
// with it and, loaded anew, draw the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/renderer.hpp"
#include "engine/platform/script.hpp"
#include "tests/support/shots.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

struct Visit {
  std::string name;
  HarnessOptions options;
  std::string script;
  double untilMs;
  // What the visit must have drawn: scenes and overlays by name, "dialog" and "video".
  std::vector<std::string> shows;
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

// The scene, the overlay and what the engine shows over them.
std::vector<std::string> shownNow(engine::Runtime& rt) {
  std::vector<std::string> shown{rt.scenes().currentName()};
  if (!rt.scenes().overlayName().empty()) shown.push_back(rt.scenes().overlayName());
  if (rt.dialogs().openAlert()) shown.push_back("dialog");
  if (rt.ads().videoPlaying()) shown.push_back("video");
  return shown;
}

// How the frame drawn with the shortcuts differs from the reference: the count of pixels and the first one.
std::string difference(const std::vector<std::uint32_t>& fast, const std::vector<std::uint32_t>& reference, int width) {
  if (fast.size() != reference.size()) return "the frames differ in size";
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < fast.size(); ++i)
    if (fast[i] != reference[i] && count++ == 0) first = i;
  if (count == 0) return "";
  std::ostringstream s;
  s << count << " pixels differ, the first at (" << first % width << ", " << first / width << "): " << std::hex
    << fast[first] << " drawn, " << reference[first] << " by the reference";
  return s.str();
}

void drawsAsTheReference(const Visit& v) {
  HarnessOptions o = v.options;
  const engine::ScriptParse parsed = engine::parseScript(v.script);
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  o.script = parsed.events;
  Harness h(std::move(o));
  auto& rt = h.rt();
  int compared = 0;
  std::set<std::string> shown;
  for (int frame = 0; h.now() < v.untilMs && !rt.quitRequested(); ++frame) {
    rt.frame();
    if (frame % 3 != 0) continue;
    for (const std::string& s : shownNow(rt)) shown.insert(s);
    // Twice: the second time from what the first kept.
    const std::vector<std::uint32_t> fast = rt.framePixels(), again = rt.framePixels();
    rt.drawer().setReferenceDrawing(true);
    const std::vector<std::uint32_t> reference = rt.framePixels();
    rt.drawer().setReferenceDrawing(false);
    ASSERT_FALSE(fast.empty());
    const std::string at = v.name + " at " + std::to_string(h.now()) + " ms, scene " + rt.scenes().currentName();
    ASSERT_EQ(difference(fast, reference, rt.screen().pixelWidth), "") << at;
    ASSERT_EQ(difference(again, reference, rt.screen().pixelWidth), "") << at << ", drawn again";
    ++compared;
  }
  EXPECT_GT(compared, 0);
  for (const std::string& s : v.shows) EXPECT_TRUE(shown.contains(s)) << v.name << " never drew " << s;
}

HarnessOptions designFrame(std::map<std::string, std::string> files = {}) {
  HarnessOptions o;
  o.files = std::move(files);
  return o;
}

// A level's pinned winning shot without its quit, and on into the win screen's count-up.
Visit levelVisit(int level) {
  const std::string shot = testing_support::readFile(testing_support::shotFile(level));
  std::smatch quit;
  const bool hasQuit = std::regex_search(shot, quit, std::regex(R"((\d+) quit)"));
  const std::string name = "level" + std::to_string(level);
  return {name, designFrame(testing_support::shotFiles(level)), std::regex_replace(shot, std::regex(R"(\d+ quit\n?)"), ""),
          (hasQuit ? std::stod(quit[1]) : 10000) + 2500, {"splash", "menu", name, "win"}};
}

std::vector<Visit> screenVisits() {
  HarnessOptions phone;  // a 16:9 phone: the frame crops the design
  phone.content.reset();
  phone.window = {1423, 800};
  HarnessOptions doubleResolution;  // "@2x" art, drawn scaled down
  doubleResolution.content.reset();
  doubleResolution.window = {1900, 1188};
  return {
      // Settings' switches slide inside a mask; the exit button opens a dialog.
      {"settings", designFrame(),
       "2401 tap 712.5 263\n3300 tap 641.25 290\n3800 tap 641.25 393\n4600 tap 712.5 542\n5800 tap 712.5 413\n", 6600,
       {"settings", "menu", "dialog"}},
      {"pause", designFrame({{"resumeLVL.data", "1"}}), "2401 tap 712.5 338\n3500 tap 1325 864\n4500 tap 669.75 468\n", 5300,
       {"level1", "paused"}},
      // A miss with the last life, the lose screen, and the reward video over it.
      {"lose", designFrame({{"resumeLVL.data", "1"}, {"lives.data", "1"}}),
       "2401 tap 712.5 338\n3500 touch began 285 675\n3600 touch moved 300 700\n3700 touch ended 300 700\n"
       "9000 tap 712.5 691.65\n",
       11000, {"lose", "video"}},
      {"phone", phone, "", 3000, {"splash", "menu"}},
      {"doubleResolution", doubleResolution, "", 3000, {"splash", "menu"}},
  };
}

class LevelDrawing : public testing::TestWithParam<int> {};

TEST_P(LevelDrawing, ShortcutsDrawWhatTheReferenceDraws) { drawsAsTheReference(levelVisit(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrawing, testing::ValuesIn(testing_support::levelsWithShots()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

class ScreenDrawing : public testing::TestWithParam<Visit> {};

TEST_P(ScreenDrawing, ShortcutsDrawWhatTheReferenceDraws) { drawsAsTheReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDrawing, testing::ValuesIn(screenVisits()),
                         [](const testing::TestParamInfo<Visit>& info) { return info.param.name; });

}  // namespace

namespace {

// The frame a level draws a while after it is asked for.
std::vector<std::uint32_t> levelOneAfterAWhile(Harness& h) {
  h.rt().scenes().gotoScene("level1", {engine::Effect::Fade, 400, {}, false});
  h.runFor(1500);
  return h.rt().framePixels();
}

// A level's images go with it: nothing else holds them. Visited again, it loads them anew and draws as it did.
TEST(SceneImages, ALevelsImagesGoWithItAndDrawTheSameWhenItComesBack) {
  Harness h;
  h.runUntil(3500);
  const std::vector<std::uint32_t> first = levelOneAfterAWhile(h);
  const std::weak_ptr<engine::Texture> ground = h.rt().resources().image("ground1.png");
  ASSERT_FALSE(ground.expired());
  h.rt().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  h.runFor(1000);
  ASSERT_EQ(h.scene(), "menu");
  EXPECT_TRUE(ground.expired()) << "the level's ground outlived it";
  EXPECT_EQ(levelOneAfterAWhile(h), first);
}

}  // namespace

namespace {

// On a large screen a level's images are drawn scaled. While the menu fades out, the copies the level will draw are
// already on their way from the workers, before any frame shows it.
TEST(SceneImages, ALevelsScaledCopiesAreOnTheirWayWhileItIsFadedOut) {
  HarnessOptions o;
  o.content.reset();
  o.window = {2880, 1800};
  Harness h(o);
  h.rt().setAlwaysDraw(true);
  h.runUntil(3500);
  ASSERT_EQ(h.scene(), "menu");
  h.rt().scenes().gotoScene("level1", {engine::Effect::Fade, 400, {}, false});
  std::size_t asked = 0;
  for (double t = 0; t < 150; t += 1000.0 / 30) {
    h.runFor(1000.0 / 30);
    asked = std::max(asked, h.rt().drawer().scaledCopiesOnTheirWay());
  }
  EXPECT_GT(asked, 0u);
}

}  // namespace
