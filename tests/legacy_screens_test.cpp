#include <gtest/gtest.h>

#include <string>

#include "engine/platform/runtime.hpp"
#include "legacy/legacy.hpp"
#include "legacy/old_screen_settings.hpp"
#include "legacy/resume.hpp"
#include "legacy/screen_changer.hpp"
#include "legacy/sound_toggles.hpp"
#include "legacy/stand_ins.hpp"
#include "legacy/wingame.hpp"
#include "shell/game_state.hpp"
#include "tests/support/game_harness.hpp"

using engine::TouchPhase;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// One frame at 30 frames per second, about 33.3 ms. kChangeMs adds two of these to the fade, about
// 466.7 ms in all, so a run of that length goes past the fade's end.
constexpr double kFrame = 1000.0 / 30;
// The old library changes screens with a fade of 400 ms.
constexpr double kChangeMs = 400 + 2 * kFrame;

// An Android phone, so that the screens load their sounds (the simulator loads none), with the debug log
// on: it names every sound the old modules play.
HarnessOptions phone() {
  HarnessOptions o;
  o.model = "Galaxy";
  o.device = true;
  o.debug = true;
  return o;
}

struct OldScreen : Harness {
  explicit OldScreen(HarnessOptions o = phone()) : Harness(std::move(o)) {
    // This state is reached through free and static functions, so it could carry over from an
    // earlier test in the same process. A leftover angle would change what a first visit to
    // wingame shows.
    legacy::resetStandIns();
    legacy::Wingame::resetLastRotation();
    runFor(kChangeMs);  // past the splash's fade-in
  }

  void enter(const std::string& name) {
    legacy::changeScene(name);
    runFor(kChangeMs);
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever scene is
    // then current.
    ASSERT_EQ(scene(), name);
  }

  // Gives a borrowed pointer, null when there is no current scene or no object of that name. It
  // must not be used once the scene is removed, so look the name up again after a change.
  engine::DisplayObject* object(const std::string& name) {
    auto* s = rt().scenes().current();
    return s ? s->view().findByName(name).get() : nullptr;
  }
  engine::Text* text(const std::string& name) { return dynamic_cast<engine::Text*>(object(name)); }
  legacy::TwoFrameImage* toggle(const std::string& name) { return dynamic_cast<legacy::TwoFrameImage*>(object(name)); }
  engine::Point centre(const std::string& name) {
    auto* o = object(name);
    // EXPECT, because ASSERT needs a function that returns void. A missing object fails the test,
    // and the touch then lands on a default point.
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const auto b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A touch held for `ms` on the named object.
  void hold(const std::string& name, double ms) {
    // Taken once, so the release falls where the press did even if the object moves or changes
    // size in between.
    const engine::Point p = centre(name);
    touch(TouchPhase::Began, p.x, p.y);
    if (ms > 0) runFor(ms);
    touch(TouchPhase::Ended, p.x, p.y);
  }
  void tapBackground() { hold("title", 0); }  // the title lets touches through to the background
  // Counts requests, not finished changes, so a test can ask right after a touch without waiting
  // for the fade.
  int requestsOf(const std::string& name) {
    int n = 0;
    for (const auto& [ms, scene] : rt().scenes().requests()) n += scene == name;
    return n;
  }
  int plays(const std::string& file) {
    int n = 0;
    const std::string needle = "[legacy] plays ";
    // Takes the text from the marker to the end of its line and compares the tail: the slash
    // before the name and the tab after it let only a whole file name match. On a last line
    // without a newline, end is npos and substr stops at the end of the text.
    for (std::size_t at = console().find(needle); at != std::string::npos; at = console().find(needle, at + 1)) {
      const std::size_t end = console().find('\n', at);
      n += console().substr(at, end - at).ends_with("/" + file + "\t");
    }
    return n;
  }
};

// ---- The three result screens

TEST(LegacyResultScreens, SoundFlagsReadOneAsMuted) {
  OldScreen s;
  auto& g = shell::game();
  // For both flags 1 is off and 0 is on, so here the speaker shows its muted frame, 2, and the
  // note its plain frame, 1.
  g.soundOn = 1;
  g.musicOn = 0;
  s.enter("lose-silent");
  EXPECT_EQ(s.toggle("soundToggle")->frame(), 2) << "speaker-mute.png";
  EXPECT_EQ(s.toggle("musicToggle")->frame(), 1) << "music-note.png";

  s.hold("contactButton", 0);
  EXPECT_EQ(s.plays("tap.mp3"), 0) << "effects are muted";

  s.hold("soundToggle", 0);
  EXPECT_EQ(g.soundOn, 0);
  EXPECT_EQ(s.toggle("soundToggle")->frame(), 1);
  EXPECT_DOUBLE_EQ(s.rt().audio().volume(), 1);
  s.runFor(300);
  s.hold("contactButton", 0);
  EXPECT_EQ(s.plays("tap.mp3"), 1) << "the same press is heard now";

  s.hold("musicToggle", 0);
  EXPECT_EQ(g.musicOn, 1);
  EXPECT_EQ(s.toggle("musicToggle")->frame(), 2);
  EXPECT_DOUBLE_EQ(s.rt().audio().mediaVolume(), 0);
  s.hold("soundToggle", 0);
  EXPECT_EQ(g.soundOn, 1);
  EXPECT_DOUBLE_EQ(s.rt().audio().volume(), 0);
}

TEST(LegacyResultScreens, TheSimulatorPlaysNoSound) {
  HarnessOptions o = phone();
  o.device = false;
  OldScreen s(o);
  // 0 means not muted, so the silence comes from the simulator setting alone.
  shell::game().soundOn = 0;
  s.enter("victory");
  s.hold("mailIcon", 0);
  EXPECT_EQ(s.plays("victory.wav") + s.plays("tap.wav"), 0);
}

// A release on the background restarts only while no control was pressed in the last 200 ms and no toggle
// was touched until 100 ms ago; a release on a control or a toggle also reaches the background.
TEST(LegacyResultScreens, RestartGuards) {
  struct Case {
    const char* what;
    std::string control;
    double heldMs;
    double thenBackgroundAfterMs;  // < 0: no further touch
    bool restarts;
  } cases[] = {
      {"a quick tap on the contact box", "contactButton", 100, -1, false},
      {"the contact box held past its guard", "contactButton", 210, -1, true},
      {"the mail icon held past its guard", "mailIcon", 210, -1, true},
      {"a corner box tapped", "karmaButton", 0, -1, false},
      {"a toggle held long", "musicToggle", 500, -1, false},
      {"the background soon after a toggle", "musicToggle", 0, 50, false},
      {"the background once the toggle's guard is over", "musicToggle", 0, 150, true},
      {"the background alone", "", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OldScreen s;
    s.enter("lose-silent");
    // Held 210 ms, the contact box outlasts its 200 ms guard and its own release restarts; held
    // 100 ms it does not. A toggle's guard counts from the release, so holding it for 500 ms
    // changes nothing: a background tap 50 ms later is refused, one 150 ms later accepted.
    if (!c.control.empty()) s.hold(c.control, c.heldMs);
    if (c.thenBackgroundAfterMs >= 0) {
      s.runFor(c.thenBackgroundAfterMs);
      s.tapBackground();
    }
    EXPECT_EQ(s.requestsOf("level1"), c.restarts ? 1 : 0);
  }
}

// A touch that begins on a toggle and slides off it lifts the guard 100 ms after its release, wherever
// that is: on the background, or past the content's edge where nothing lies.
TEST(LegacyResultScreens, ASlideOffAToggleLiftsTheGuardAfterItsRelease) {
  struct Case {
    const char* screen;
    std::string toggle;
    const char* where;
    engine::Point releasedAt;
  } cases[] = {
      {"lose-silent", "soundToggle", "on the background", {1300, 150}},
      {"victory", "soundToggle", "on the background", {1300, 150}},
      {"victory-silent", "soundToggle", "on the background", {1300, 150}},
      {"lose-silent", "musicToggle", "left of the content", {-40, 150}},
      {"victory-silent", "soundToggle", "right of the content", {1480, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ", " + c.toggle + " released " + c.where);
    OldScreen s;
    s.enter(c.screen);
    const engine::Point down = s.centre(c.toggle);
    s.touch(TouchPhase::Began, down.x, down.y);
    s.touch(TouchPhase::Moved, c.releasedAt.x, c.releasedAt.y);
    s.runFor(500);
    s.touch(TouchPhase::Ended, c.releasedAt.x, c.releasedAt.y);
    EXPECT_EQ(s.requestsOf("level1"), 0) << "the release itself restarts nothing";
    s.runFor(50);
    s.tap(700, 150);
    EXPECT_EQ(s.requestsOf("level1"), 0) << "nor a tap within 100 ms of it";
    s.runFor(1000);
    s.tap(700, 150);
    EXPECT_EQ(s.requestsOf("level1"), 1);
  }
}

TEST(LegacyResultScreens, RestartAtLevelOneWithTheScreensLives) {
  struct Case {
    const char* screen;
    int lives;
    int thisLevelAfterSetUp;
  } cases[] = {{"lose-silent", 5, 7}, {"victory", 3, 19}, {"victory-silent", 5, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    OldScreen s;
    auto& g = shell::game();
    g.thisLevel = 7;
    g.lives = 1;
    // Read before the screen is entered, to compare with after the restart: the new lives are set
    // in memory at the tap, and the file has to stay as it was.
    const auto livesFile = s.file("lives.data");
    s.enter(c.screen);
    EXPECT_EQ(g.thisLevel, c.thisLevelAfterSetUp);
    s.tapBackground();
    EXPECT_EQ(g.lives, c.lives);
    s.runFor(kChangeMs);
    EXPECT_EQ(s.scene(), "level1");
    EXPECT_EQ(s.file("lives.data"), livesFile) << "the lives are not stored";
  }
}

TEST(LegacyResultScreens, OnlyVictoryStoresAndRecords) {
  struct Case {
    const char* screen;
    int thisLevel, furthest;
    std::optional<std::string> furthestFile, resumeFile;
    bool recorded;
  } cases[] = {
      {"victory", 7, 5, "7", "0", true},
      {"victory", 5, 7, "1", "0", true},  // start-up stored 1
      {"victory-silent", 7, 5, "1", "1", false},
      {"lose-silent", 7, 5, "1", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " at level " + std::to_string(c.thisLevel));
    OldScreen s;
    auto& g = shell::game();
    g.thisLevel = c.thisLevel;
    // Changes memory only, so the file keeps its 1 from start-up unless the screen writes it.
    // Victory stores the 7 it was entered with, although its set-up also moves thisLevel to 19, so
    // the level has to be recorded before it is overwritten.
    g.furthestLVL = c.furthest;
    s.enter(c.screen);
    EXPECT_EQ(s.file("furthestLVL.data"), c.furthestFile);
    EXPECT_EQ(s.file("resumeLVL.data"), c.resumeFile);
    EXPECT_EQ(legacy::analytics::events(), c.recorded ? std::vector<std::string>{"Beat Game."} : std::vector<std::string>{});
  }
}

TEST(LegacyResultScreens, OnlyVictoryPlaysItsSoundAndOnlyWhenNotMuted) {
  struct Case {
    const char* screen;
    int soundOn;
    int victorySounds;
  } cases[] = {{"victory", 0, 1}, {"victory", 1, 0}, {"victory-silent", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " soundOn " + std::to_string(c.soundOn));
    OldScreen s;
    shell::game().soundOn = c.soundOn;
    s.enter(c.screen);
    EXPECT_EQ(s.plays("victory.wav"), c.victorySounds);
  }
}

TEST(LegacyResultScreens, ContactBoxCyclesTaglinesAndShowsTheNumber) {
  OldScreen s;
  s.enter("victory-silent");
  auto* contact = s.text("contactText");
  auto* vm = s.text("vmText");
  ASSERT_TRUE(contact && vm);
  EXPECT_FALSE(vm->isVisible);
  const std::vector<std::string> taglines{"Want your voice to be heard?", "Got something to say?",
                                          "I want your feedback!", "Suggest a feature!", "Tell me you love me!"};
  // A text that is not in the list gives 5, which the ASSERT below catches. The first tagline is
  // not assumed, so presses are checked relative to it: from index 3 they give 4, 0, 1, 2 and 3.
  const auto index = [&] { return std::find(taglines.begin(), taglines.end(), contact->text()) - taglines.begin(); };
  const auto first = index();
  ASSERT_LT(first, 5);

  auto expectBoxFitsText = [&] {
    auto* box = s.object("contactButton");
    // The box follows its text and the icons follow the box. For a text 400 wide the box is 440,
    // and each icon overlaps its edge by 0.025 of that, 11 units. The bottom edge stays at 900.
    EXPECT_NEAR(box->width(), 1.1 * contact->width(), 1e-9);
    EXPECT_NEAR(box->contentBounds().yMax, 900, 1e-9);
    const auto b = box->contentBounds();
    EXPECT_NEAR(s.object("mailIcon")->contentBounds().xMax, b.xMin + 0.025 * box->width(), 1e-6);
    EXPECT_NEAR(s.object("phoneIcon")->contentBounds().xMin, b.xMax - 0.025 * box->width(), 1e-6);
  };
  expectBoxFitsText();
  for (int press = 1; press <= 5; ++press) {
    s.hold("contactButton", 0);
    EXPECT_EQ(index(), (first + press) % 5);
    expectBoxFitsText();
  }

  const std::string before = contact->text();
  // On this phone model the icon swaps the tagline for the number, and a second press brings the
  // same tagline back; no link is opened.
  s.hold("phoneIcon", 0);
  EXPECT_TRUE(vm->isVisible);
  EXPECT_EQ(contact->text(), legacy::settings::kContactNumberShown);
  EXPECT_GT(contact->y, s.object("contactButton")->y) << "the number stands below the box's centre";
  expectBoxFitsText();
  s.hold("contactButton", 0);
  EXPECT_EQ(contact->text(), legacy::settings::kContactNumberShown) << "the box holds still while the number shows";
  s.hold("phoneIcon", 0);
  EXPECT_FALSE(vm->isVisible);
  EXPECT_EQ(contact->text(), before);
  EXPECT_DOUBLE_EQ(contact->y, s.object("contactButton")->y);
  EXPECT_TRUE(s.rt().native().openedURLs().empty());
}

TEST(LegacyResultScreens, LinksAndTheGameNetwork) {
  struct Case {
    const char* model;
    std::vector<std::string> urls;
  } cases[] = {
      {"Galaxy", {std::string("mailto:") + legacy::settings::kContactAddress}},
      {"iPhone", {std::string("mailto:") + legacy::settings::kContactAddress,
                  std::string("tel:") + legacy::settings::kContactNumberDialled}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    HarnessOptions o = phone();
    o.model = c.model;
    OldScreen s(o);
    s.enter("lose-silent");
    s.hold("mailIcon", 0);
    s.hold("phoneIcon", 0);
    EXPECT_EQ(s.rt().native().openedURLs(), c.urls);
    s.hold("highScoresButton", 0);
    s.hold("karmaButton", 0);
    using legacy::gameNetwork::Request;
    EXPECT_EQ(legacy::gameNetwork::requests(),
              (std::vector<Request>{{.what = "showLeaderboards"},
                                    {.what = "showHighScores", .leaderboard = legacy::settings::kFansLeaderboard}}));
  }
}

TEST(LegacyResultScreens, EachVisitLoadsTheScreenAnew) {
  OldScreen s;
  s.enter("victory");
  s.hold("phoneIcon", 0);
  s.enter("lose-silent");
  EXPECT_EQ(s.rt().scenes().loaded("victory"), nullptr) << "the screen left is removed";
  s.enter("victory");
  EXPECT_FALSE(s.text("vmText")->isVisible);
}

// ---- The oldest end-of-game screen

TEST(LegacyWingame, RecordsTheFurthestLevelOnlyWhenItGrows) {
  struct Case {
    int furthest;
    std::optional<std::string> stored;
    std::vector<legacy::gameNetwork::Request> sent;
  } cases[] = {
      {18, "19", {{.what = "setHighScore", .leaderboard = legacy::settings::kLevelsLeaderboard, .score = 18,
                   .displayText = "Beat Level 18"}}},
      {19, "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.furthest);
    OldScreen s;
    // The file takes the next level, 18 + 1 = 19, while the score sent is the level beaten, 18.
    // With 19 already reached nothing is stored or sent, but both analytics events are still
    // recorded.
    shell::game().thisLevel = 18;
    shell::game().furthestLVL = c.furthest;
    s.enter("wingame");
    EXPECT_EQ(s.file("furthestLVL.data"), c.stored);
    EXPECT_EQ(legacy::gameNetwork::requests(), c.sent);
    EXPECT_EQ(legacy::analytics::events(), (std::vector<std::string>{"Beat Level 18", "Beat Game."}));
  }
}

TEST(LegacyWingame, TurnsWithTheDevice) {
  using legacy::orientation::Orientation;
  OldScreen s;
  legacy::orientation::turnTo(Orientation::FaceUp);
  s.enter("wingame");
  // Held here, so that it can still be looked at once the screen has gone.
  const std::shared_ptr<engine::DisplayObject> group = s.rt().scenes().current()->view().findByName("wingame");
  ASSERT_NE(group, nullptr);
  EXPECT_DOUBLE_EQ(group->rotation, 0) << "face up on the first visit";

  legacy::orientation::turnTo(Orientation::LandscapeRight);
  s.runFor(kFrame);
  // This turn begins while the first is still running and takes over from it; 150 ms and a frame
  // later the group stands at 270.
  legacy::orientation::turnTo(Orientation::Portrait);
  s.runFor(150 + kFrame);
  EXPECT_NEAR(group->rotation, 270, 1e-9);
  EXPECT_DOUBLE_EQ(legacy::Wingame::lastRotation(), 270);

  // A turn still running when the screen is left stops where it stands.
  legacy::orientation::turnTo(Orientation::LandscapeLeft);
  // A turn takes 150 ms and two frames are about 66.7 ms, so the group is left partway from 270 to
  // 180. The 150 ms run at the end would finish the turn if it were still going.
  s.runFor(2 * kFrame);
  s.tapBackground();
  s.runFor(kFrame);
  const double stopped = group->rotation;
  EXPECT_GT(stopped, 180);
  EXPECT_LT(stopped, 270);
  s.runFor(150);
  EXPECT_DOUBLE_EQ(group->rotation, stopped);
}

TEST(LegacyWingame, LaterVisitsStartFromTheLastAngle) {
  using legacy::orientation::Orientation;
  OldScreen s;
  legacy::orientation::turnTo(Orientation::PortraitUpsideDown);
  s.enter("wingame");
  EXPECT_DOUBLE_EQ(s.object("wingame")->rotation, 90);
  s.runFor(kFrame);
  s.tapBackground();
  // The change to the menu runs to its end before wingame is entered again. Face down gives no
  // angle of its own, so the 90 of the first visit is used.
  s.runFor(kChangeMs);
  legacy::orientation::turnTo(Orientation::FaceDown);
  s.enter("wingame");
  EXPECT_DOUBLE_EQ(s.object("wingame")->rotation, 90);
}

TEST(LegacyWingame, FlashesAndLeadsToTheMenu) {
  OldScreen s;
  shell::game().soundOn = 1;  // the tap is heard whatever the switches say
  s.enter("wingame");
  auto* title = s.text("title");
  ASSERT_NE(title, nullptr);
  std::set<std::tuple<double, double, double>> colours;
  // Forty samples 250 ms apart, 10 s in all. Each colour part is 0 or 1, which allows eight
  // colours; more than three of them have to turn up.
  for (int flash = 0; flash < 40; ++flash) {
    s.runFor(250);
    colours.insert({title->color.r, title->color.g, title->color.b});
    EXPECT_TRUE((title->color.r == 0 || title->color.r == 1) && (title->color.g == 0 || title->color.g == 1) &&
                (title->color.b == 0 || title->color.b == 1));
  }
  EXPECT_GT(colours.size(), 3u);

  s.tapBackground();
  EXPECT_EQ(s.plays("tap.wav"), 1);
  EXPECT_EQ(legacy::analytics::events().back(), "Restarted Game");
  s.runFor(kChangeMs);
  EXPECT_EQ(s.scene(), "menu");
}

// ---- The resume dispatcher

TEST(LegacyResume, GoesOnToTheLevelsScene) {
  struct Case {
    int thisLevel;
    std::string target;
    bool cheers;
  } cases[] = {{0, "lose", false}, {1, "level1", true}, {18, "level18", true}, {19, "level19", true}, {20, "level20", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thisLevel);
    HarnessOptions o = phone();
    o.standIns = {"lose", "level18", "level19", "level20"};  // the real scenes where they exist
    OldScreen s(o);
    shell::game().thisLevel = c.thisLevel;
    legacy::changeScene("resume");
    // Time for two changes, into resume and on to its target. The enter helper does not fit here:
    // it asserts that the scene entered is still current, and resume leaves by itself.
    s.runFor(2 * kChangeMs);
    EXPECT_EQ(s.scene(), c.target);
    EXPECT_EQ(s.requestsOf(c.target), 1) << "asked every frame, changed once";
    EXPECT_EQ(s.plays("awesome.mp3"), c.cheers ? 1 : 0);
  }
}

TEST(LegacyResume, ALevelWithoutASceneLeadsToTheMenu) {
  for (int level : {19, 21, -1}) {
    SCOPED_TRACE(level);
    HarnessOptions o = phone();
    o.start = false;
    o.standIns = {"menu"};
    OldScreen s(o);
    legacy::registerScenes(s.rt().scenes());
    shell::game().thisLevel = level;
    legacy::changeScene("resume");
    s.runFor(2 * kChangeMs);
    EXPECT_EQ(s.scene(), "menu");
  }
}

}  // namespace
