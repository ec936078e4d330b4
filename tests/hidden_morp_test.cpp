// The hidden morp and its find button, as levels 5 and 12 both have them: the morp shown while the button is
// held and by every contact, hidden by a lost life, and the ufo loop on channel 6 through pauses and ways out.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/runtime.hpp"
#include "shell/buttons.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "tests/support/level_driver.hpp"

using engine::TouchPhase;
using testing_support::Flight;
using testing_support::Harness;
using testing_support::kFrameMs;
using testing_support::LevelDriver;
using testing_support::Outcome;
using testing_support::Pull;
using testing_support::pullFor;

namespace {

constexpr int kLoop = 6;
constexpr int kFinger = 1, kSecondFinger = 2;

struct HiddenLevel {
  int level;
  double deathFadeMs;  // 0: hidden at once
  Pull missAfterAContact;  // a miss whose flight touches something
  Pull missUntouched;      // out at a side edge, touching nothing
};

const HiddenLevel kLevels[] = {
    // Off the right wall and down past the shelf's end; and out at the left over the shelf.
    {5, 1000, pullFor(-75, 30), pullFor(150, 30)},
    // No pull: straight down onto the floor line, the flight's only contact; and out at the right.
    {12, 0, {0, 0}, pullFor(30, 150)},
};

std::string levelName(const testing::TestParamInfo<HiddenLevel>& info) {
  return "Level" + std::to_string(info.param.level);
}

engine::Point centreOf(const engine::DisplayObject* object) {
  const auto b = object->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// A hidden-morp level with the game's own pause overlay, which pauses and resumes the channels.
class HiddenMorpTest : public testing::TestWithParam<HiddenLevel> {
protected:
  void SetUp() override { d.emplace(GetParam().level); }

  engine::Audio& audio() { return d->h().rt().audio(); }
  // Up to and including the frame at `ms`.
  void runThrough(double ms) { d->h().runUntil(ms + 1); }
  double morpAlpha() { return d->object("finish")->alpha; }
  buttons::Button* findButton() { return dynamic_cast<buttons::Button*>(d->object("switchButton")); }

  void touchObject(const engine::DisplayObject* object, TouchPhase phase, int finger) {
    ASSERT_NE(object, nullptr);
    const engine::Point c = centreOf(object);
    d->h().touch(phase, c.x, c.y, finger);
  }
  void tapObject(const engine::DisplayObject* object, int finger) {
    touchObject(object, TouchPhase::Began, finger);
    touchObject(object, TouchPhase::Ended, finger);
  }
  void hold() { touchObject(findButton(), TouchPhase::Began, kFinger); }
  void lift() { touchObject(findButton(), TouchPhase::Ended, kFinger); }

  engine::DisplayObject* inOverlay(const std::string& name) {
    auto* overlay = d->h().rt().scenes().overlay();
    return overlay ? overlay->view().findByName(name).get() : nullptr;
  }
  // With a second finger, whatever the first one does.
  void pause() {
    tapObject(d->object("pauseButton"), kSecondFinger);
    d->h().runFor(500 + kFrameMs);
    ASSERT_EQ(d->h().rt().scenes().overlayName(), "paused");
  }
  void closeOverlay(const std::string& button) {
    tapObject(inOverlay(button), kSecondFinger);
    d->h().runFor(400 + kFrameMs);
  }

  // A miss, flown to the frame where its life is lost, then on to the frame where the next attempt is set up.
  void missAndWaitForTheNextAttempt(Pull pull, bool* shownAtTheLoss = nullptr) {
    d->shoot(pull, 3);
    const Flight f = d->fly();
    ASSERT_EQ(f.outcome, Outcome::LifeLost);
    if (shownAtTheLoss) *shownAtTheLoss = morpAlpha() == 1;
    d->waitUntilReady();
  }

  std::optional<LevelDriver> d;
};

TEST_P(HiddenMorpTest, HeldTheButtonShowsTheMorpAndLoopsTheUfoOnChannelSix) {
  EXPECT_EQ(morpAlpha(), 0);
  EXPECT_FALSE(audio().isChannelActive(kLoop));
  hold();
  EXPECT_EQ(morpAlpha(), 1);
  EXPECT_TRUE(findButton()->isFocus);
  EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  d->h().runFor(5000);
  EXPECT_TRUE(audio().isChannelPlaying(kLoop)) << "the loop repeats while the button is held";
  lift();
  EXPECT_EQ(morpAlpha(), 0);
  EXPECT_FALSE(findButton()->isFocus);
  EXPECT_TRUE(audio().isChannelPaused(kLoop));
  // The next press goes on with the paused loop.
  hold();
  EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  EXPECT_FALSE(audio().isChannelActive(kLoop + 1));
  EXPECT_EQ(morpAlpha(), 1);
}

TEST_P(HiddenMorpTest, WithTheSoundOffTheButtonOnlyShowsAndHides) {
  shell::game().soundOn = 0;
  hold();
  EXPECT_EQ(morpAlpha(), 1);
  EXPECT_FALSE(audio().isChannelActive(kLoop));
  lift();
  EXPECT_EQ(morpAlpha(), 0);
  EXPECT_FALSE(audio().isChannelActive(kLoop));
}

// Only a touch that ends inside the button releases it: the morp stays in view and the loop plays on.
TEST_P(HiddenMorpTest, TouchThatEndsOutsideOrIsCancelledReleasesNothing) {
  for (const TouchPhase end : {TouchPhase::Ended, TouchPhase::Cancelled}) {
    SetUp();
    hold();
    d->h().touch(TouchPhase::Moved, 700, 100, kFinger);
    d->h().touch(end, 700, 100, kFinger);
    EXPECT_FALSE(findButton()->isFocus);
    EXPECT_EQ(morpAlpha(), 1);
    EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  }
}

TEST_P(HiddenMorpTest, EveryContactShowsTheMorpInEitherPhase) {
  auto& stage = d->h().rt().display().stage();
  const engine::Handle<engine::DisplayObject> food(stage.findByName("player")), floor(stage.findByName("wall"));
  for (const engine::ContactPhase phase : {engine::ContactPhase::Began, engine::ContactPhase::Ended}) {
    hold();
    lift();
    ASSERT_EQ(morpAlpha(), 0);
    d->level().onCollision({phase, food, floor});
    EXPECT_EQ(morpAlpha(), 1);
  }
  EXPECT_EQ(shell::game().lives, 1000) << "a food that has not left costs nothing at the floor line";
}

TEST_P(HiddenMorpTest, ALostLifeHidesAShownMorp) {
  const HiddenLevel& c = GetParam();
  bool shown = false;
  missAndWaitForTheNextAttempt(c.missAfterAContact, &shown);
  EXPECT_TRUE(shown) << "the flight's contact showed the morp";
  // The frame that set up the next attempt.
  const double setUpAt = d->h().now() - kFrameMs;
  if (c.deathFadeMs == 0) {
    EXPECT_EQ(morpAlpha(), 0);
  } else {
    runThrough(setUpAt + c.deathFadeMs / 2);
    EXPECT_NEAR(morpAlpha(), 0.5, 1e-6);
    runThrough(setUpAt + c.deathFadeMs - kFrameMs);
    EXPECT_GT(morpAlpha(), 0);
    runThrough(setUpAt + c.deathFadeMs);
    EXPECT_EQ(morpAlpha(), 0);
  }
}

TEST_P(HiddenMorpTest, ALostLifeLeavesAHiddenMorpHidden) {
  missAndWaitForTheNextAttempt(GetParam().missUntouched);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(morpAlpha(), 0);
    d->frame();
  }
}

// Held through a lost life, the button does not keep the morp in view: hidden (at the end of the fade, which
// a press during it does not stop), it stays so until the next press or contact, and the loop plays on.
TEST_P(HiddenMorpTest, ALostLifeHidesTheMorpAlsoWhileTheButtonIsHeld) {
  const HiddenLevel& c = GetParam();
  hold();
  missAndWaitForTheNextAttempt(c.missAfterAContact);
  const double setUpAt = d->h().now() - kFrameMs;
  if (c.deathFadeMs > 0) {
    runThrough(setUpAt + c.deathFadeMs / 2);
    lift();
    hold();
    EXPECT_EQ(morpAlpha(), 1);
    runThrough(setUpAt + c.deathFadeMs);
  }
  EXPECT_EQ(morpAlpha(), 0);
  EXPECT_TRUE(findButton()->isFocus);
  EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  d->h().runFor(500);
  EXPECT_EQ(morpAlpha(), 0);
  lift();
  hold();
  EXPECT_EQ(morpAlpha(), 1);
}

struct PauseCase {
  const char* name;
  bool releasedBeforeThePause;
  bool liftedUnderTheOverlay;
  bool loopAfter;
};

// The overlay pauses the loop it finds playing, and resumes what it paused; the loop plays on after it only
// while the button is still held.
TEST_P(HiddenMorpTest, PauseOverlayLeavesTheLoopPlayingOnlyWhileTheButtonIsHeld) {
  const PauseCase cases[] = {
      {"the button up after it was used", true, false, false},
      {"the button held throughout", false, false, true},
      {"the button let go under the overlay", false, true, false},
  };
  for (const PauseCase& c : cases) {
    SetUp();
    hold();
    if (c.releasedBeforeThePause) lift();
    pause();
    EXPECT_FALSE(audio().isChannelPlaying(kLoop)) << c.name;
    if (c.liftedUnderTheOverlay) lift();
    closeOverlay("play");
    EXPECT_EQ(d->h().rt().scenes().overlayName(), "") << c.name;
    EXPECT_EQ(audio().isChannelPlaying(kLoop), c.loopAfter) << c.name;
    EXPECT_TRUE(audio().isChannelActive(kLoop)) << c.name << ": paused, for the next press";
    EXPECT_EQ(morpAlpha(), c.loopAfter ? 1 : 0) << c.name;
  }
}

// Whatever way the level is left, playing or paused, nothing of the loop is heard in the next scene, and the
// next visit starts it anew.
TEST_P(HiddenMorpTest, LeavingTheLevelLeavesChannelSixSilentInTheNextScene) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"menu button", [this] { tapObject(d->object("menuButton"), kSecondFinger); }},
      {"pause overlay's menu",
       [this] {
         pause();
         closeOverlay("menu");
       }},
      {"back key", [this] { d->h().key("escape"); }},
  };
  for (const auto& [name, leave] : ways) {
    for (const bool held : {true, false}) {
      const std::string where = std::string(name) + (held ? ", loop playing" : ", loop paused");
      SetUp();
      const engine::Point button = centreOf(findButton());
      hold();
      if (!held) lift();
      leave();
      d->h().runFor(500);
      EXPECT_EQ(d->h().scene(), "menu") << where;
      EXPECT_FALSE(audio().isChannelActive(kLoop)) << where;
      if (held) d->h().touch(TouchPhase::Ended, button.x, button.y, kFinger);
      EXPECT_FALSE(audio().isChannelActive(kLoop)) << where;
    }
  }
}

// The next scene's own sound on channel 6 is not the level's to pause: a finger lifted from the find button
// once the level has been left changes nothing, whether the level is still loaded (under a scene that does not
// remove it) or gone.
TEST_P(HiddenMorpTest, ReleaseAfterTheLevelIsLeftDoesNothing) {
  for (const bool gone : {false, true}) {
    const char* where = gone ? "level gone" : "level left, still loaded";
    SetUp();
    // The real menu removes the level it comes from; a bare scene leaves it loaded.
    if (!gone) d->h().rt().scenes().registerScene("menu", [] { return std::make_unique<engine::Scene>(); });
    const engine::Point button = centreOf(findButton());
    hold();
    tapObject(d->object("menuButton"), kSecondFinger);
    d->h().runFor(500);
    ASSERT_EQ(d->h().scene(), "menu") << where;
    ASSERT_EQ(d->h().rt().scenes().loaded("level" + std::to_string(GetParam().level)) == nullptr, gone) << where;
    ASSERT_FALSE(audio().isChannelActive(kLoop)) << where;
    engine::PlayOptions theirs;
    theirs.channel = kLoop;
    ASSERT_TRUE(sfx::play(sfx::effects().awesomeSound, theirs));
    d->h().touch(TouchPhase::Ended, button.x, button.y, kFinger);
    EXPECT_TRUE(audio().isChannelPlaying(kLoop)) << where;
  }
}

// An effect that found channels 2 to 5 busy lands on channel 6: the button then pauses and resumes that
// effect instead of starting the loop, and the level stops it when it is left.
TEST_P(HiddenMorpTest, EffectOnChannelSixIsTakenForTheLoop) {
  bool stopped = false;
  engine::PlayOptions effect;
  for (int i = 0; i < 8 && effect.channel != kLoop; ++i) {
    effect = {};
    effect.channel = 2;
    effect.onComplete = [&](int, bool completed) { stopped = !completed; };
    ASSERT_TRUE(sfx::play(sfx::effects().awesomeSound, effect));
  }
  ASSERT_EQ(effect.channel, kLoop);
  hold();
  EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  EXPECT_FALSE(audio().isChannelActive(kLoop + 1)) << "no loop was started";
  lift();
  EXPECT_TRUE(audio().isChannelPaused(kLoop));
  hold();
  EXPECT_TRUE(audio().isChannelPlaying(kLoop));
  d->h().key("escape");
  d->h().runFor(100);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(audio().isChannelActive(kLoop));
}

INSTANTIATE_TEST_SUITE_P(Levels, HiddenMorpTest, testing::ValuesIn(kLevels), levelName);

// The level before each of them hands over to it, through the real win screen.
TEST(HiddenMorpLevels, WinScreenOfTheLevelBeforeOpensThem) {
  for (const auto& [before, next] : {std::pair{4, "level5"}, std::pair{11, "level12"}}) {
    Harness h;
    h.runUntil(2401);
    ASSERT_EQ(h.scene(), "menu");
    shell::GameState& g = shell::game();
    g.thisLevel = before;
    g.starsWin = 1;
    g.thisTime = 5;
    auto& scenes = h.rt().scenes();
    scenes.gotoScene("win", {engine::Effect::Fade, 400, {}, false});
    h.runFor(400 + 2 * kFrameMs);
    ASSERT_EQ(h.scene(), "win");
    auto* play = scenes.current()->view().findByName("play").get();
    ASSERT_NE(play, nullptr);
    const engine::Point c = centreOf(play);
    h.tap(c.x, c.y);
    h.runFor(500);
    EXPECT_EQ(h.scene(), next);
    EXPECT_EQ(g.thisLevel, before + 1);
    EXPECT_EQ(scenes.loaded("win"), nullptr) << "the level removed the win screen";
  }
}

}  // namespace
