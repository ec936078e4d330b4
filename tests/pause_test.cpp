// The pause overlay over a level.
#include <gtest/gtest.h>

#include "shell/game_state.hpp"
#include "shell/scene_protocols.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"
#include "tests/support/game_harness.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// One frame at 30 frames a second, about 33.3 ms. Added to a fade's length, it lets the frame that
// finishes the fade run too.
constexpr double kFrameMs = 1000.0 / 30;
constexpr int kLevel = 7;
// The overlay's buttons in the design frame (1425 x 900), and the menu's play button.
constexpr double kResumeX = 0.47 * 1425, kMenuX = 0.53 * 1425, kButtonsY = 0.52 * 900;
constexpr double kPlayX = 712.5, kPlayY = 338;

// A level as the overlay sees it: a clock that the pause button stops, a tick that runs on under the
// overlay, and the level's answer to the overlay.
class LevelStandIn : public engine::Scene, public shell::Resumable {
public:
  // The answers go into a vector of the fixture, so they outlast the scene: a second visit to
  // level7 adds to the same record.
  explicit LevelStandIn(std::vector<std::string>& actions) : actions_(actions) {}

  // Only the Did phase starts the timers, so a visit gets one clock and not one for every phase.
  // thisTime is given a value first, because the clock's tick dereferences it.
  void show(engine::Phase phase, const engine::ValueMap&) override {
    if (phase != engine::Phase::Did) return;
    shell::game().thisLevel = kLevel;
    shell::game().thisTime = 0;
    // The id is kept because pausing, resuming and leaving act on this timer alone. The 100 ms
    // tick below has no stored id and so runs on under the overlay.
    clock_ = every(1000, 0, [](int) { shell::game().thisTime = *shell::game().thisTime + 1; });
    every(100, 0, [this](int) { ++ticks; });
  }
  void pauseButtonPress() {
    engine::core().timers.pause(clock_);
    engine::runtime().scenes().showOverlay("paused", {engine::Effect::Fade, 500, {}, true});
  }
  // Any answer except "menu" restarts the clock, so closing the overlay without going to the menu
  // carries the level on.
  void resumeGame(const std::string& action) override {
    actions_.push_back(action);
    if (action != "menu") {
      engine::core().timers.resume(clock_);
      return;
    }
    // On the way to the menu the clock is cancelled, not left paused. The level's number goes to
    // the file and to the game state before the scene change starts, so the menu finds both up to
    // date.
    engine::core().timers.cancel(clock_);
    valueStore::storeValue("resumeLVL.data", kLevel);
    shell::game().resumeLVL = kLevel;
    engine::runtime().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  }

  int ticks = 0;

private:
  std::vector<std::string>& actions_;
  engine::TimerId clock_;
};

class PauseTest : public ::testing::Test {
protected:
  void SetUp() override {
    HarnessOptions o;
    o.debug = true;  // the sound bank logs every track it starts and ends
    h = std::make_unique<Harness>(o);
    h->rt().scenes().registerScene("level7", [this] { return std::make_unique<LevelStandIn>(actions); });
    h->rt().scenes().registerScene("win", [] { return std::make_unique<engine::Scene>(); });
    h->runUntil(2401);
    h->rt().scenes().gotoScene("level7", {engine::Effect::Fade, 400, {}, false});
    // The fade's 400 ms and one frame more, so that level7 is the current scene before a test
    // begins.
    h->runFor(400 + kFrameMs);
    ASSERT_EQ(h->scene(), "level7");
  }
  // Call it only while level7 is the current scene: for any other scene the cast gives null.
  LevelStandIn& level() { return *dynamic_cast<LevelStandIn*>(h->rt().scenes().current()); }
  // Returns with the overlay fully faded in. A failed ASSERT in here leaves this helper only, and
  // the calling test goes on.
  void pause() {
    level().pauseButtonPress();
    h->runFor(500 + kFrameMs);
    ASSERT_EQ(h->rt().scenes().overlayName(), "paused");
    ASSERT_FALSE(h->rt().scenes().isChanging());
  }
  engine::Audio& audio() { return h->rt().audio(); }
  int count(const std::string& text) const {
    int n = 0;
    for (auto at = h->console().find(text); at != std::string::npos; at = h->console().find(text, at + 1)) ++n;
    return n;
  }
  // When an effect started now on channel 2 ends, running the game meanwhile.
  double effectEnd(const std::function<void()>& meanwhile) {
    // A negative value means not ended yet. If the effect has not completed within 60 s the loop
    // gives up and the result is negative, which the length checks in the test reject.
    double endedAt = -1;
    engine::PlayOptions o;
    o.channel = 2;
    o.onComplete = [&](int, bool completed) {
      if (completed) endedAt = h->now();
    };
    const double startedAt = h->now();
    EXPECT_TRUE(sfx::play(sfx::effects().awesomeSound, o));
    EXPECT_EQ(o.channel, 2);
    meanwhile();
    while (endedAt < 0 && h->now() < startedAt + 60000) h->runFor(kFrameMs);
    return endedAt - startedAt;
  }

  std::unique_ptr<Harness> h;
  std::vector<std::string> actions;
};

TEST_F(PauseTest, ResumeGoesOnWithTheClockAndTheSoundsFromWhereTheyStood) {
  ASSERT_TRUE(sfx::effects().awesomeSound) << "the sound files are made by the build";
  // The undisturbed length, measured first, is what the paused run is compared with.
  const double length = effectEnd([] {});
  ASSERT_GT(length, 200);
  h->runFor(1500);
  const int tracksStarted = count("[SFX] Playing file: ");

  double pausedFor = 0;
  int countAtPause = 0, ticksAtPause = 0;
  const double withPause = effectEnd([&] {
    h->runFor(100);
    countAtPause = *shell::game().thisTime;
    ticksAtPause = level().ticks;
    const double pausedAt = h->now();
    pause();
    EXPECT_TRUE(audio().isChannelPaused(1));
    EXPECT_TRUE(audio().isChannelPaused(2));
    h->runFor(3000);
    EXPECT_EQ(*shell::game().thisTime, countAtPause) << "the level's clock stands";
    // The pause lasts 500 + 33 + 3000 ms, about 35 ticks of 100 ms, so more than 30 must have
    // come. A tick stopped with the clock would add none.
    EXPECT_GT(level().ticks, ticksAtPause + 30) << "the rest of the level runs on";
    h->tap(kResumeX, kButtonsY);
    // Taken straight after the tap, before another frame runs, so the sum below also checks that
    // the sound goes on from the press and not from the end of the overlay's fade.
    pausedFor = h->now() - pausedAt;
  });
  EXPECT_EQ(actions, std::vector<std::string>{"resume"});
  EXPECT_NEAR(withPause, length + pausedFor, 1);
  EXPECT_TRUE(audio().isChannelPlaying(1));
  EXPECT_EQ(count("[SFX] Playing file: "), tracksStarted) << "the music was not started again";
  EXPECT_EQ(count("[SFX] Finalizado soundtrack"), 0) << "nor stopped";
  h->runFor(2000);
  // The clock may have stood anywhere within its second, so two seconds after resuming at least
  // one more count is certain, but not exactly two.
  EXPECT_GE(*shell::game().thisTime, countAtPause + 1);
  EXPECT_EQ(h->rt().scenes().overlayName(), "");
  EXPECT_EQ(h->scene(), "level7");
}

TEST_F(PauseTest, OnlyTheChannelsThatTheOverlayPausedAreResumed) {
  engine::PlayOptions loop;
  loop.channel = 6;
  loop.loops = -1;
  ASSERT_TRUE(sfx::play(sfx::effects().ufo, loop));
  // Paused before the overlay opens, so the overlay finds this channel already silent and must
  // leave it so on resuming.
  audio().pause(6);
  pause();
  EXPECT_TRUE(audio().isChannelPaused(1));
  h->tap(kResumeX, kButtonsY);
  h->runFor(500);
  EXPECT_TRUE(audio().isChannelPlaying(1));
  EXPECT_TRUE(audio().isChannelPaused(6)) << "the level paused it, and the level resumes it";
}

TEST_F(PauseTest, MenuStoresTheLevelAndOpensTheMenuWhosePlayOpensItAgain) {
  // The stored level differs from 7 at the start, so the 7 read below can only come from the
  // level's answer to the overlay.
  ASSERT_EQ(h->file("resumeLVL.data"), "1");
  pause();
  h->tap(kMenuX, kButtonsY);
  // One frame is enough for the answer to arrive and the scene change to begin, long before the
  // 400 ms fade to the menu is over.
  h->runFor(kFrameMs);
  ASSERT_TRUE(h->rt().scenes().isChanging());
  EXPECT_EQ(actions, std::vector<std::string>{"menu"}) << "told as the overlay starts to hide";
  EXPECT_EQ(h->file("resumeLVL.data"), "7");
  EXPECT_TRUE(audio().isChannelPlaying(1));
  h->runFor(400 + 400);
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_FALSE(h->rt().scenes().isChanging());
  h->tap(kPlayX, kPlayY);
  h->runFor(500);
  EXPECT_EQ(h->scene(), "level7");
}

TEST_F(PauseTest, TheLevelHearsTheLastChoiceOfTheRunAndNothingBeforeTheFirst) {
  // Closed by the level's own way out before any press: no choice yet.
  pause();
  h->rt().scenes().gotoScene("win", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  ASSERT_EQ(h->rt().scenes().overlayName(), "");
  EXPECT_TRUE(audio().isChannelPlaying(1));

  h->rt().scenes().gotoScene("level7", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  pause();
  h->tap(kResumeX, kButtonsY);
  h->runFor(500);
  // Nothing is pressed in this second pause, yet the level hears "resume" again: the overlay hands
  // over the last choice made during the run.
  pause();
  h->rt().scenes().gotoScene("win", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  EXPECT_EQ(actions, (std::vector<std::string>{"", "resume", "resume"}));
}

TEST_F(PauseTest, TwoPressesInOneFrameCloseTheOverlayOnceWithTheLastChoice) {
  pause();
  // No frame runs between the two taps, so both reach the overlay before it has closed. The later
  // one decides, and the level is told once.
  h->tap(kResumeX, kButtonsY);
  h->tap(kMenuX, kButtonsY);
  h->runFor(1000);
  EXPECT_EQ(actions, std::vector<std::string>{"menu"});
  EXPECT_EQ(h->scene(), "menu");
}

}  // namespace
