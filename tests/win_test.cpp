#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/dump.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/asset_list.hpp"
#include "shell/game_state.hpp"
#include "tests/support/engine/crash_states.hpp"
#include "tests/support/game_harness.hpp"
#include "tools/artgen/panel_fields.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// One frame at 30 a second, about 33.3 ms. Waits add a frame or more because a change that falls
// due between two frames shows only at the next one.
constexpr double kFrame = 1000.0 / 30;
// Where a won level hands over from: an empty scene, so that the real levels need not exist.
constexpr const char* kPlayed = "played";

HarnessOptions options() {
  HarnessOptions o;
  o.standIns = {"menu"};
  for (int n = 1; n <= 20; ++n) o.standIns.push_back("level" + std::to_string(n));
  return o;
}

// The defaults let a test name only the values it is about. Named initialisers must follow the
// order of these fields, so moving a field can break the calls.
struct Won {
  int level = 1;
  int stars = 3;
  int time = 12;
  int lives = 1;
  long long karma = 5000;
};

// The game as a level leaves it when its morp has eaten, then the fade into "win".
struct WinScreen : Harness {
  explicit WinScreen(const Won& won = {}, HarnessOptions o = options()) : Harness(std::move(o)) {
    auto& scenes = rt().scenes();
    scenes.registerScene(kPlayed, [] { return std::make_unique<engine::Scene>(); });
    scenes.gotoScene(kPlayed);
    runFor(500);
    auto& g = shell::game();
    // Set once start-up is over and before "win" is asked for, so that the win screen meets these
    // values when it is entered.
    g.thisLevel = won.level;
    g.starsWin = won.stars;
    g.thisTime = won.time;
    g.lives = won.lives;
    g.karmaPoints = won.karma;
    scenes.gotoScene("win", {engine::Effect::Fade, 400, {}, false});
    runFor(kFrame);
    // Taken one frame after the request, as the fade begins; the fade's end is reckoned as 400 ms
    // later.
    enteredAt = now();
    runFor(400 + kFrame);  // the fade has ended: touches count again
  }

  engine::DisplayObject* inView(const std::string& name) {
    auto* s = rt().scenes().current();
    return s ? s->view().findByName(name).get() : nullptr;
  }
  engine::DisplayObject* inOverlay(const std::string& name) {
    auto* s = rt().scenes().overlay();
    return s ? s->view().findByName(name).get() : nullptr;
  }
  engine::Text* text(const std::string& name) {
    return dynamic_cast<engine::Text*>(rt().display().stage().findByName(name).get());
  }
  // What a text shows; a text that is not there fails the test rather than ending it.
  std::string shown(const std::string& name) {
    const engine::Text* t = text(name);
    if (!t) ADD_FAILURE() << "no text \"" << name << "\" on the stage";
    return t ? t->text() : "(none)";
  }
  int countOnStage(const std::string& name) {
    int n = 0;
    for (const auto& child : rt().display().stage().children()) n += child->name == name;
    return n;
  }
  void press(engine::DisplayObject* button) {
    ASSERT_NE(button, nullptr);
    const auto b = button->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  bool asked(const std::string& scene, double since = 0) {
    for (const auto& [ms, name] : rt().scenes().requests())
      if (name == scene && ms >= since) return true;
    return false;
  }

  double enteredAt = 0;
};

TEST(WinScreen, EntryStoresTheNextLevelAndTheCreditsAndRaisesTheFurthestLevel) {
  struct Case {
    int level;
    const char* furthestFile;  // before start-up
    const char* resumeAfter;
    const char* furthestFileAfter;
    int furthestAfter;
  };
  // Winning level 7 always stores 8 to resume at, but the furthest level only rises: from 3 to 8,
  // while 8 and 12 stay. The space in " 12" shows whether the file was written again, since a
  // stored number would come back as "12". Level 20 stores 21 although no such level follows.
  const Case cases[] = {
      {1, "1", "2", "2", 2},
      {7, "3", "8", "8", 8},
      {7, "8", "8", "8", 8},
      {7, " 12", "8", " 12", 12},  // a replay writes nothing for the furthest level
      {20, "20", "21", "21", 21},
  };
  for (const auto& c : cases) {
    HarnessOptions o = options();
    o.files["furthestLVL.data"] = c.furthestFile;
    WinScreen h({.level = c.level, .karma = 12345}, o);
    const std::string where = "level " + std::to_string(c.level) + ", furthest \"" + c.furthestFile + "\"";
    EXPECT_EQ(h.scene(), "win") << where;
    EXPECT_EQ(h.file("resumeLVL.data"), c.resumeAfter) << where;
    EXPECT_EQ(h.file("karmaPoints.data"), "12345") << where;
    EXPECT_EQ(h.file("furthestLVL.data"), c.furthestFileAfter) << where;
    EXPECT_EQ(shell::game().furthestLVL, c.furthestAfter) << where;
    EXPECT_EQ(shell::game().resumeLVL, 1) << "the resume level in memory is left alone";
    EXPECT_EQ(h.rt().scenes().loaded(kPlayed), nullptr) << "the level just won is removed";
  }
}

TEST(WinScreen, StarsCreditsTimeAndLives) {
  struct Case {
    int stars;
    int lives;
    int lit;
    const char* livesText;
  };
  const Case cases[] = {
      {0, 0, 1, "1"},  // a level entered after a skip and won
      {2, 5, 5, "5"},
      {3, 9, 6, "9"},
  };
  for (const auto& c : cases) {
    WinScreen h({.level = 4, .stars = c.stars, .time = 37, .lives = c.lives, .karma = 50000});
    const std::string where = "lives " + std::to_string(c.lives);
    auto* stars = dynamic_cast<engine::Image*>(h.inView("stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->texture().file, std::to_string(c.stars) + "_stars.png");
    EXPECT_EQ(h.countOnStage("lifeOn"), c.lit) << where;
    EXPECT_EQ(h.countOnStage("lifeOff"), 6 - c.lit) << where;
    EXPECT_EQ(h.shown("livesText"), c.livesText) << where;
    EXPECT_EQ(h.shown("timeText"), "37");
    EXPECT_EQ(shell::game().lives, std::max(c.lives, 1)) << where;
    EXPECT_EQ(h.file("lives.data"), "0") << "a life given back is not stored";
    h.runFor(1000);
    EXPECT_EQ(h.shown("scoreText"), "  50000");
    EXPECT_EQ(h.shown("scoreTextShadow"), "") << "the counted credits have no shadow";
  }
}

TEST(WinScreen, PlayLeadsToTheNextLevelAndDoesNothingAfterTheLast) {
  const std::pair<int, const char*> cases[] = {{1, "level2"}, {3, "level4"}, {19, "level20"}, {20, "win"}};
  for (const auto& [level, next] : cases) {
    WinScreen h({.level = level});
    // Only requests from this moment on are searched for "level21".
    const double pressed = h.now();
    h.press(h.inView("play"));
    h.runFor(500);
    EXPECT_EQ(h.scene(), next) << "level " << level;
    EXPECT_EQ(shell::game().thisLevel, level == 20 ? 20 : level + 1);
    EXPECT_FALSE(h.asked("level21", pressed));
  }
}

TEST(WinScreen, MenuLeadsToTheMenuAndTheTextsGo) {
  WinScreen h({.level = 5});
  h.press(h.inView("menu"));
  h.runFor(500);
  EXPECT_EQ(h.scene(), "menu");
  for (const char* name :
       {"scoreText", "scoreTextShadow", "timeText", "timeTextShadow", "livesText", "livesTextShadow"})
    EXPECT_EQ(h.text(name), nullptr) << name;
  // The hearts stand on the stage itself and not in the scene's view, so their going is checked
  // apart from the scene change.
  EXPECT_EQ(h.countOnStage("lifeOn") + h.countOnStage("lifeOff"), 0);
}

TEST(WinScreen, AfterTheLastLevelTheFinalOverlayComes2500msAfterTheScreenIsShown) {
  WinScreen h({.level = 20, .karma = 50000});
  const double shownAt = h.enteredAt + 400;  // the end of the fade
  // Looks two frames before and two frames after the moment, at about 2433 and 2567 ms, so that
  // the frame rate can't decide the result.
  h.runUntil(shownAt + 2500 - 2 * kFrame);
  EXPECT_EQ(h.rt().scenes().overlayName(), "");
  EXPECT_NE(h.text("livesText"), nullptr);
  h.runUntil(shownAt + 2500 + 2 * kFrame);
  EXPECT_EQ(h.rt().scenes().overlayName(), "win20");
  EXPECT_EQ(h.text("livesText"), nullptr) << "the screen's texts go before the overlay comes";
  EXPECT_EQ(h.countOnStage("lifeOn"), 0);
  EXPECT_EQ(h.scene(), "win");
}

TEST(WinScreen, LeavingBeforeTheDelayEndsMeansNoOverlay) {
  WinScreen h({.level = 20});
  h.press(h.inView("menu"));
  // Well past the 2500 ms at which the overlay would have come.
  h.runFor(4000);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_FALSE(h.asked("win20"));
}

// From the won level 20 to the overlay, its slide ended.
struct FinalOverlay : WinScreen {
  // The lambda runs before the base is built, so the attempts are already in the file when the
  // game starts. It changes this constructor's own copy of the options.
  explicit FinalOverlay(long long karma = 50000, long long jugadas = 321, HarnessOptions o = debugOptions())
      : WinScreen({.level = 20, .karma = karma}, [&] {
          o.files["jugadas.data"] = std::to_string(jugadas);
          return o;
        }()) {
    // The base ends with the fade over. This adds the 2500 ms delay, 500 ms for the slide and two
    // frames to spare.
    runFor(2500 + 500 + 2 * kFrame);
  }
  static HarnessOptions debugOptions() {
    HarnessOptions o = options();
    o.debug = true;  // the sound bank's log tells which track starts
    return o;
  }
  // Takes a console length noted earlier and returns only what was logged after it, so start-up's
  // tracks don't count.
  std::string consoleSince(std::size_t from) { return console().substr(from); }
};

TEST(FinalOverlay, CountsTheCreditsUpAndShowsTheAttempts) {
  const std::pair<long long, const char*> cases[] = {{0, "      0"}, {50000, "  50000"}};
  for (const auto& [karma, shown] : cases) {
    FinalOverlay h(karma, 321);
    ASSERT_EQ(h.rt().scenes().overlayName(), "win20");
    h.runFor(1000);
    EXPECT_EQ(h.shown("scoreText"), shown);
    EXPECT_EQ(h.shown("scoreTextShadow"), "");
    EXPECT_EQ(h.shown("attemptsText"), "321");
    EXPECT_NE(h.console().find("[SFX] Playing file: 2"), std::string::npos) << "the settings track plays";
  }
}

TEST(FinalOverlay, ResetStartsTheGameOverAtLevelOneWithTheBackgroundMusic) {
  FinalOverlay h(50000, 321);
  // Set to a value other than 0, so that the reset's clearing of it can be seen.
  shell::game().starsWin = 3;
  const std::size_t logged = h.console().size();
  h.press(h.inOverlay("reset_game"));
  h.runFor(kFrame);
  EXPECT_EQ(h.text("scoreText"), nullptr) << "the overlay's texts go as it starts to slide out";
  EXPECT_EQ(h.text("attemptsText"), nullptr);
  h.runFor(400 + 400 + 3 * kFrame);
  EXPECT_EQ(h.scene(), "level1");
  EXPECT_EQ(h.rt().scenes().getVariable("resetAction"), engine::Value(std::string("reset")));
  auto& g = shell::game();
  EXPECT_EQ(g.resumeLVL, 1);
  EXPECT_EQ(g.furthestLVL, 1);
  // Only the count in memory goes to 0; the file keeps 321, as checked below.
  EXPECT_EQ(g.jugadas, 0);
  EXPECT_EQ(g.starsWin, 0);
  EXPECT_EQ(g.karmaPoints, 50000) << "credits are kept";
  EXPECT_EQ(h.file("resumeLVL.data"), "1");
  EXPECT_EQ(h.file("furthestLVL.data"), "1");
  EXPECT_EQ(h.file("jugadas.data"), "321") << "the attempts come back at the next start";
  EXPECT_NE(h.consoleSince(logged).find("[SFX] Playing file: 1"), std::string::npos);
}

// The reset stores two levels as one: killed at any change to the folder, the game leaves both or neither.
TEST(FinalOverlay, AKillDuringItsStoresLeavesWholeStates) {
  // The process number keeps two runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glomble-win20-kills-" + std::to_string(::getpid()));
  // Every value start-up keeps as it is, so that the kills land in the win screen's and the reset's stores.
  const testing_support::Files before = {
      {"jugadas.data", "321"},    {"video.fecha", "01/02/26"}, {"video.num", "0"},
      {"furthestLVL.data", "20"}, {"rate.data", "NO"},         {"show_ads.data", "true"},
      {"resumeLVL.data", "20"},   {"lives.data", "3"},         {"karmaPoints.data", "50000"}};
  // The units in the order they are stored: the win screen's resume level with the credits, the
  // furthest level, then the reset's two levels together. After a kill the folder must match the
  // state between two units, never half of one.
  testing_support::CrashStates states(before, {{{"resumeLVL.data", "21"}, {"karmaPoints.data", "50000"}},
                                               {{"furthestLVL.data", "21"}},
                                               {{"furthestLVL.data", "1"}, {"resumeLVL.data", "1"}}});
  // A kill ends the whole process, so each try plays in a forked child and the parent reads the
  // folder afterwards. The number of the change to die at is set before the game is built, so that
  // it holds from the first store.
  const auto run = [&](long long n) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("DOCUMENTS_KILL_AT_CHANGE", std::to_string(n).c_str(), 1);
      HarnessOptions o = options();
      o.dataDir = folder;
      o.files = before;
      FinalOverlay h(50000, 321, o);
      h.press(h.inOverlay("reset_game"));
      h.runFor(1000);
      // Pending stores are written out before the child leaves. It leaves by _exit, which skips
      // destructors and exit handlers, so the copied test program does not finish its own run a
      // second time.
      h.rt().documents().flush();
      ::_exit(h.scene() == "level1" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  };
  const int kills = testing_support::killAtEveryChange(run, [&](long long n) {
    {
      // The inner braces end this object's life before the folder is compared, so that its repairs
      // are done.
      engine::Documents next(folder);  // the next start finishes what it finds
      EXPECT_TRUE(next.read("resumeLVL.data"));
    }
    states.expectOneOf(testing_support::folderFiles(folder), "killed at change " + std::to_string(n));
  });
  EXPECT_EQ(testing_support::folderFiles(folder), states.last());
  // With no kill at all the comparisons above would never have run.
  EXPECT_GT(kills, 0);
  states.expectEveryUnitCut();
  std::filesystem::remove_all(folder);
}

TEST(FinalOverlay, MenuLeavesTheOverlaysMusicPlaying) {
  FinalOverlay h;
  const std::size_t logged = h.console().size();
  h.press(h.inOverlay("menu"));
  h.runFor(400 + 400 + 3 * kFrame);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_FALSE(h.asked("level1"));
  // No track starts after the press and the channel is still active, so the music heard is the one
  // the overlay began.
  EXPECT_EQ(h.consoleSince(logged).find("[SFX] Playing file"), std::string::npos);
  EXPECT_TRUE(h.rt().audio().isChannelActive(1));
}

TEST(FinalOverlay, HiddenWithoutAPressItLeadsToTheMenu) {
  FinalOverlay h;
  h.key("escape");  // the key handler goes to the menu, which hides the overlay first
  h.runFor(2000);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_EQ(h.rt().scenes().overlayName(), "");
  EXPECT_FALSE(h.asked("level1"));
}

TEST(FinalOverlay, ItsTouchesDoNotReachTheWinScreen) {
  FinalOverlay h;
  auto* winMenu = h.rt().scenes().current()->view().findByName("menu").get();
  ASSERT_NE(winMenu, nullptr);
  const auto* overlayMenu = h.inOverlay("menu");
  ASSERT_NE(overlayMenu, nullptr) << "the final overlay is shown";
  // Its top edge, where the overlay's own menu button does not reach.
  const auto b = winMenu->contentBounds();
  ASSERT_LT(b.yMin + 2, overlayMenu->contentBounds().yMin);
  h.tap((b.xMin + b.xMax) / 2, b.yMin + 2);
  h.runFor(1000);
  EXPECT_EQ(h.scene(), "win");
  EXPECT_EQ(h.rt().scenes().overlayName(), "win20");
}

TEST(FinalOverlay, ButtonsAndAttemptsStandLowerOnAPhone) {
  struct Case {
    const char* what;
    std::optional<std::pair<double, double>> inches;
    double buttonsBelow;  // beyond 0.68 H
  };
  const Case cases[] = {{"phone", {{4.8, 2.7}}, 45}, {"tablet", {{8.6, 5.4}}, 0}};
  for (const auto& c : cases) {
    HarnessOptions o = FinalOverlay::debugOptions();
    o.device = true;
    o.inches = c.inches;
    o.model = "Nexus";
    FinalOverlay h(1000, 7, o);
    auto* reset = h.inOverlay("reset_game");
    auto* menu = h.inOverlay("menu");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(reset->y, 0.68 * 900 + c.buttonsBelow, 1e-9) << c.what;
    EXPECT_NEAR(menu->y, reset->y, 1e-9) << c.what;
    EXPECT_NEAR(reset->x, 0.55 * 1425, 1e-9) << c.what;
    auto* attempts = h.text("attemptsText");
    auto* shadow = h.text("attemptsTextShadow");
    ASSERT_NE(attempts, nullptr);
    ASSERT_NE(shadow, nullptr);
    const double lower = c.buttonsBelow > 0 ? 0.8 * attempts->height() : 0;
    EXPECT_NEAR(attempts->y, 0.616 * 900 + lower, 1e-9) << c.what;
    EXPECT_NEAR(shadow->y, attempts->y + 2, 1e-9) << c.what;
    EXPECT_NEAR(attempts->x, 0.565 * 1425, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(attempts->anchorX, 0) << c.what;
  }
}

// The panel's fields lie where the overlay writes its numbers, at every shape of screen from 4:3 to the tall
// phone: each number's box, as the dump gives it, stays inside its field. The credits stand centred and
// counted up in seven places, the attempts from their left edge.
TEST(FinalOverlay, EachNumberLiesInsideItsFieldOfThePanel) {
  const auto panelArt = std::find_if(assets::images().begin(), assets::images().end(),
                                     [](const assets::ImageAsset& a) { return a.file == "win20_bg.png"; });
  ASSERT_NE(panelArt, assets::images().end());
  struct Number {
    const char* name;
    artgen::finalFields::Field field;
    double anchorX;
  };
  const Number numbers[] = {{"scoreText", artgen::finalFields::kCredits, 0.5},
                            {"attemptsText", artgen::finalFields::kAttempts, 0}};
  for (const auto& [w, h] : {std::pair{1024, 768}, {1423, 800}, {2340, 1080}}) {
    HarnessOptions o = FinalOverlay::debugOptions();
    o.content.reset();
    o.window = {w, h};
    FinalOverlay overlay(9999999, 9999, o);
    overlay.runFor(1000);  // the count-up has ended
    const nlohmann::json objects = app::makeDump(overlay.rt(), nlohmann::json::object())["objects"];
    auto object = [&](const char* name) {
      const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& ob) { return ob["name"] == name; });
      return it == objects.end() ? nlohmann::json() : *it;
    };
    const nlohmann::json panel = object("panel");
    ASSERT_FALSE(panel.is_null());
    const double scale = panel["width"].get<double>() / panelArt->width;
    const double panelLeft = panel["x"].get<double>() - panel["width"].get<double>() / 2;
    const double panelTop = panel["y"].get<double>() - panel["height"].get<double>() / 2;
    for (const Number& n : numbers) {
      const nlohmann::json text = object(n.name);
      ASSERT_FALSE(text.is_null()) << n.name;
      const double width = text["width"], height = text["height"];
      const double left = text["x"].get<double>() - n.anchorX * width, top = text["y"].get<double>() - height / 2;
      const std::string where = std::string(n.name) + " at " + std::to_string(w) + "x" + std::to_string(h) + ": [" +
                                std::to_string((left - panelLeft) / scale) + ", " + std::to_string((top - panelTop) / scale) +
                                ", " + std::to_string((left + width - panelLeft) / scale) + ", " +
                                std::to_string((top + height - panelTop) / scale) + "] in the panel's units";
      EXPECT_GE(left, panelLeft + n.field.left * scale) << where;
      EXPECT_GE(top, panelTop + n.field.top * scale) << where;
      EXPECT_LE(left + width, panelLeft + n.field.right * scale) << where;
      EXPECT_LE(top + height, panelTop + n.field.bottom * scale) << where;
    }
  }
}

}  // namespace
