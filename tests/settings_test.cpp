// The settings screen, its music, and the on/off switch it is made of.
#include <gtest/gtest.h>

#include "engine/display/display.hpp"
#include "screens/switch_control.hpp"
#include "shell/game_state.hpp"
#include "tests/support/game_harness.hpp"

using screens::OnOffSwitch;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// One frame at 30 frames a second, about 33.3 ms. Added to a wait, it lets the frame run in which
// a fade or slide of that length ends.
constexpr double kFrameMs = 1000.0 / 30;
// The design frame (1425 x 900): the menu's settings button, and on this screen the centres of the two
// switches (left edge 0.45 w, 96 x 44) and of the back button.
constexpr double kMenuSettingsX = 712.5, kMenuSettingsY = 263;
// 641.25 for the left edge plus half the width of 96: 689.25.
constexpr double kSwitchX = 0.45 * 1425 + 48;
// 270 + 20 + 22 = 312, where 22 is half the switch's height.
constexpr double kSoundSwitchY = 0.3 * 900 + 20 + 22;
// 270 + 24 + 44 + 35 + 20 + 22 = 415, which is 103 below the sound switch.
constexpr double kMusicSwitchY = 0.3 * 900 + 24 + 44 + 35 + 20 + 22;
constexpr double kBackX = 712.5, kBackY = 0.4 * 900 + 0.47 * 388;

// Plays the whole game up to the settings screen and judges the music by what the sound bank logs
// and by the state of the channels. Channel 1 carries the music and channel 2 the taps.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HarnessOptions o;
    o.debug = true;  // the sound bank logs every track it starts
    h.reset();       // one run at a time
    // The assignment would destroy the old harness only after the new one was built; the reset
    // above keeps the two from overlapping when a test calls SetUp() again.
    h = std::make_unique<Harness>(o);
  }
  // Up to the frame in which the settings screen's fade-in has ended.
  void enter() {
    // This is a time on the run's clock, not a length. On a second call in the same run it has
    // already passed, so the menu must be showing by then. A failed ASSERT leaves this helper
    // only, and the test goes on.
    h->runUntil(2401);
    ASSERT_EQ(h->scene(), "menu");
    h->tap(kMenuSettingsX, kMenuSettingsY);
    h->runFor(400 + kFrameMs);
    ASSERT_EQ(h->scene(), "settings");
    ASSERT_FALSE(h->rt().scenes().isChanging());
  }
  void leave() {
    h->tap(kBackX, kBackY);
    h->runFor(500);
    ASSERT_EQ(h->scene(), "menu");
  }
  // The tracks the sound bank started, in order.
  std::vector<int> tracks() const {
    // Reads the log, since the channels don't tell which track they play. One character after the
    // marker is taken, so this works for track numbers of a single digit.
    std::vector<int> started;
    const std::string marker = "[SFX] Playing file: ";
    for (auto at = h->console().find(marker); at != std::string::npos; at = h->console().find(marker, at + 1))
      started.push_back(h->console()[at + marker.size()] - '0');
    return started;
  }
  OnOffSwitch* control(const char* id) {
    // Null if there is no object of that name or if it isn't a switch. The raw pointer doesn't
    // keep the switch alive, so look it up again after a change of scene.
    return dynamic_cast<OnOffSwitch*>(engine::findByName(h->rt().scenes().current()->view(), id).get());
  }
  engine::Audio& audio() { return h->rt().audio(); }

  std::unique_ptr<Harness> h;
};

TEST_F(SettingsTest, ItsOwnTrackPlaysOnceTheFadeIsOverAndTheBackgroundMusicStartsAgainOnLeaving) {
  h->runUntil(2401);
  h->tap(kMenuSettingsX, kMenuSettingsY);
  h->runFor(200);
  EXPECT_EQ(tracks(), (std::vector<int>{1})) << "the fade-in is still running";
  EXPECT_TRUE(audio().isChannelPlaying(1));
  h->runFor(200 + kFrameMs);
  // 200 + 200 + 33.3 ms after the tap the fade has ended, and track 2 has replaced track 1 on the
  // same channel.
  EXPECT_EQ(tracks(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(audio().isChannelPlaying(1));
  EXPECT_EQ(h->rt().scenes().loaded("menu"), nullptr) << "the menu is removed once the screen is shown";

  h->tap(kBackX, kBackY);
  h->runFor(kFrameMs);
  ASSERT_TRUE(h->rt().scenes().isChanging());
  // Track 1 is back within one frame of the tap, while the scenes are still changing. The same
  // list at the end shows that the menu doesn't start it a second time.
  EXPECT_EQ(tracks(), (std::vector<int>{1, 2, 1})) << "before the fade-out";
  EXPECT_NE(h->console().find("[SFX] Finalizado soundtrack 2"), std::string::npos);
  EXPECT_TRUE(audio().isChannelPlaying(1));
  h->runFor(500);
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_EQ(tracks(), (std::vector<int>{1, 2, 1}));
}

TEST_F(SettingsTest, MusicSwitchedOffPausesTheTrackAndOnAgainGoesOnWithIt) {
  enter();
  h->tap(kSwitchX, kMusicSwitchY);
  EXPECT_EQ(shell::game().musicOn, 0);
  // The tap acts at once, with no frame in between. The channel is paused and not stopped, which
  // is what lets the track go on later.
  EXPECT_TRUE(audio().isChannelPaused(1));
  h->runFor(1000);
  h->tap(kSwitchX, kMusicSwitchY);
  EXPECT_EQ(shell::game().musicOn, 1);
  EXPECT_TRUE(audio().isChannelPlaying(1));
  // A new start would have logged another 2.
  EXPECT_EQ(tracks(), (std::vector<int>{1, 2})) << "the same run of track 2, not a new one";
}

TEST_F(SettingsTest, MusicOffOnLeavingKeepsEverythingSilentUntilItIsSwitchedOnHere) {
  enter();
  h->tap(kSwitchX, kMusicSwitchY);
  leave();
  // Leaving stops the paused track for good, so nothing is left to go on with when the screen is
  // entered again.
  EXPECT_FALSE(audio().isChannelActive(1));
  h->runFor(3000);
  EXPECT_FALSE(audio().isChannelActive(1));

  enter();
  EXPECT_FALSE(audio().isChannelActive(1));
  ASSERT_NE(control("MusicOnOffSwitch"), nullptr);
  EXPECT_FALSE(control("MusicOnOffSwitch")->isOn());
  h->tap(kSwitchX, kMusicSwitchY);
  EXPECT_TRUE(audio().isChannelPlaying(1));
  // There is no 1 after the first 2, because the return to the menu started nothing while the
  // music was off.
  EXPECT_EQ(tracks(), (std::vector<int>{1, 2, 2})) << "track 2 from its beginning";
}

TEST_F(SettingsTest, SoundOffCutsItsOwnTapAndSilencesEffectsAndOnAgainIsHeardFromTheNextEffect) {
  enter();
  h->runFor(1000);  // the menu's tap is long over
  h->tap(kSwitchX, kSoundSwitchY);
  EXPECT_EQ(shell::game().soundOn, 0);
  EXPECT_FALSE(audio().isChannelActive(2)) << "the tap of this change was stopped";
  // This tap changes the music only to make a sound that must not be heard; the second one puts
  // the music back on.
  h->tap(kSwitchX, kMusicSwitchY);
  for (int channel = 2; channel <= 5; ++channel) EXPECT_FALSE(audio().isChannelActive(channel)) << channel;
  h->tap(kSwitchX, kMusicSwitchY);

  h->tap(kSwitchX, kSoundSwitchY);
  EXPECT_EQ(shell::game().soundOn, 1);
  EXPECT_FALSE(audio().isChannelActive(2)) << "the tap of this change is silent";
  // Sound is on again since the tap before, so this is the first one that is heard.
  h->tap(kSwitchX, kMusicSwitchY);
  EXPECT_TRUE(audio().isChannelPlaying(2));
}

TEST_F(SettingsTest, TheSwitchesShowTheStatesTheScreenIsEnteredWith) {
  struct Case {
    int soundOn, musicOn;
  } cases[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    // Each case gets a new run, as the fixture's own SetUp() serves just the first.
    SetUp();
    // The states are written once start-up is over and before the screen builds its switches,
    // which read them then.
    h->runUntil(2000);
    shell::game().soundOn = c.soundOn;
    shell::game().musicOn = c.musicOn;
    enter();
    OnOffSwitch* sound = control("SoundOnOffSwitch");
    OnOffSwitch* music = control("MusicOnOffSwitch");
    ASSERT_TRUE(sound && music);
    EXPECT_EQ(sound->isOn(), c.soundOn == 1);
    EXPECT_EQ(music->isOn(), c.musicOn == 1);
    EXPECT_DOUBLE_EQ(sound->handleX(), OnOffSwitch::handleX(c.soundOn == 1)) << "the slide has ended";
    EXPECT_DOUBLE_EQ(music->handleX(), OnOffSwitch::handleX(c.musicOn == 1));
  }
}

TEST_F(SettingsTest, BackButtonTapsAndFadesToTheMenu) {
  enter();
  h->runFor(1000);
  h->tap(kBackX, kBackY);
  EXPECT_TRUE(audio().isChannelPlaying(2));
  h->runFor(200);
  // The menu is already the current scene 200 ms after the tap, but its fade isn't over. After 450
  // ms it is, and the settings scene has been unloaded.
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_TRUE(h->rt().scenes().isChanging());
  h->runFor(250);
  EXPECT_FALSE(h->rt().scenes().isChanging());
  EXPECT_EQ(h->rt().scenes().loaded("settings"), nullptr);
}

// The switch on its own, on the stage.
class SwitchTest : public ::testing::Test {
protected:
  // The switch is 44 high, so its middle lies 22 below the top.
  static constexpr double kLeft = 100, kTop = 200, kMiddleY = kTop + 22;

  void SetUp() override {
    HarnessOptions o;
    o.start = false;
    // The switch stands on the harness's stage, so it is let go before the harness.
    released.clear();
    control.reset();
    h.reset();
    h = std::make_unique<Harness>(o);
    control = OnOffSwitch::create(h->rt().display().stage(),
                                  {.left = kLeft, .top = kTop, .id = "TestSwitch", .onRelease = [this](OnOffSwitch& s) {
                                     released.push_back(s.isOn());
                                   }});
  }
  // Positions are given from the switch's left edge, the same measure that handleX() uses.
  void touch(engine::TouchPhase phase, double handleX) { h->touch(phase, kLeft + handleX, kMiddleY); }

  // Members are destroyed from the last to the first, so the switch goes before the harness here
  // too.
  std::unique_ptr<Harness> h;
  std::shared_ptr<OnOffSwitch> control;
  std::vector<bool> released;
};

TEST_F(SwitchTest, ATapFlipsItAndTheHandleSlidesThere) {
  const double on = OnOffSwitch::handleX(true), off = OnOffSwitch::handleX(false);
  EXPECT_LT(off, on);
  EXPECT_DOUBLE_EQ(control->handleX(), on);
  h->tap(kLeft + 48, kMiddleY);
  EXPECT_FALSE(control->isOn());
  EXPECT_EQ(released, std::vector<bool>{false});
  // Half the slide's time leaves the handle between its ends. The full time added after that
  // carries it safely past the end of the slide.
  h->runFor(OnOffSwitch::kSlideMs / 2);
  EXPECT_GT(control->handleX(), off);
  EXPECT_LT(control->handleX(), on);
  h->runFor(OnOffSwitch::kSlideMs);
  EXPECT_DOUBLE_EQ(control->handleX(), off);
  h->tap(kLeft + 48, kMiddleY);
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(released, (std::vector<bool>{false, true}));
}

TEST_F(SwitchTest, ADragSetsItByWhereTheHandleIsLetGo) {
  struct Case {
    bool from;
    std::vector<double> path;  // where the finger moves to, from the handle's start; it is let go at the last
    bool result;
  } cases[] = {
      {true, {-40}, false},
      {true, {-20}, true},  // not past the middle: it slides back
      {false, {40}, true},
      {false, {200}, true},  // the handle stops at the end
      {true, {3}, false},    // too short for a drag: a tap
      {true, {-40, -5}, true},
  };
  for (const auto& c : cases) {
    SetUp();
    // Without animation the handle is in place at once and onRelease isn't called, so the single
    // entry checked below comes from the drag.
    control->setState(c.from, false);
    const double start = OnOffSwitch::handleX(c.from);
    touch(engine::TouchPhase::Began, start);
    for (double to : c.path) touch(engine::TouchPhase::Moved, start + to);
    // A finger 200 to the right is far beyond the switch, yet the handle must stay between its two
    // ends.
    EXPECT_GE(control->handleX(), OnOffSwitch::handleX(false));
    EXPECT_LE(control->handleX(), OnOffSwitch::handleX(true));
    touch(engine::TouchPhase::Ended, start + c.path.back());
    // The last position decides, not the farthest: with {-40, -5} the handle crosses the middle
    // and comes back, so the switch stays on.
    EXPECT_EQ(control->isOn(), c.result) << c.from << " by " << c.path.back();
    EXPECT_EQ(released, std::vector<bool>{c.result}) << c.from << " by " << c.path.back();
    h->runFor(OnOffSwitch::kSlideMs + kFrameMs);
    EXPECT_DOUBLE_EQ(control->handleX(), OnOffSwitch::handleX(c.result));
  }
}

TEST_F(SwitchTest, ACancelledTouchChangesNothingAndCallsNothing) {
  touch(engine::TouchPhase::Began, 48);
  // A move of 48 to the left would switch it off if the finger were lifted here.
  touch(engine::TouchPhase::Moved, 0);
  touch(engine::TouchPhase::Cancelled, 0);
  EXPECT_TRUE(control->isOn());
  EXPECT_TRUE(released.empty());
  h->runFor(OnOffSwitch::kSlideMs + kFrameMs);
  EXPECT_DOUBLE_EQ(control->handleX(), OnOffSwitch::handleX(true));
}

TEST_F(SwitchTest, SettingTheStateWithoutAnimationMovesAtOnceAndCallsNothing) {
  control->setState(false, false);
  EXPECT_FALSE(control->isOn());
  EXPECT_DOUBLE_EQ(control->handleX(), OnOffSwitch::handleX(false));
  // The second argument asks for the slide. The state changes at once, but the handle waits for a
  // frame, and none has run yet.
  control->setState(true, true);
  EXPECT_TRUE(control->isOn());
  EXPECT_DOUBLE_EQ(control->handleX(), OnOffSwitch::handleX(false)) << "the slide starts with the next frame";
  EXPECT_TRUE(released.empty());
}

TEST_F(SwitchTest, OnlyTheSwitchTakesTouchesAndOutsideItNothingHappens) {
  h->tap(kLeft - 5, kMiddleY);
  // 50 below the top is 6 below the lower edge.
  h->tap(kLeft + 48, kTop + 50);
  EXPECT_TRUE(control->isOn());
  EXPECT_TRUE(released.empty());
  // A touch that began on it ends wherever the finger is.
  touch(engine::TouchPhase::Began, 48);
  // The finger moved straight down, so this counts as a tap and flips the switch.
  h->touch(engine::TouchPhase::Ended, kLeft + 48, kTop + 300);
  EXPECT_FALSE(control->isOn());
  EXPECT_EQ(released, std::vector<bool>{false});
}

}  // namespace
