#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound_length.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/launch_search.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/rolls.hpp"
#include "tests/support/shots.hpp"
#include "tests/support/timed_shots.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::Flight;
using testing_support::Harness;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kStraightDown;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::Outcome;
using testing_support::replayPinnedShot;
using testing_support::seedRolling;
using testing_support::sixteenByNine;
using testing_support::withSeed;
using testing_support::WorkedLayout;

namespace {

constexpr double kH = 900;
// The wall's top falls 2h in 7500 ms.
constexpr double kRisePerMs = 2 * kH / 7500;

engine::DisplayObject* bounceWall(LevelDriver& d) { return d.level().wall("bounceWall").get(); }

// Risen for 600 ms since the entry, 2h high.
constexpr double kTopAtTheCheck = kH - 600 * kRisePerMs;

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .options = withSeed(seedRolling({true})),
     .places = {{"player", 285, 585},
                {"targetRing", 285, 585},
                {"finish", 1145.7, 720},
                {"coin1", 452.25, 135},
                {"coin2", 912.25, 135},
                {"coin3", 1131.45, 630},
                {"bonusLabel", 285, 495}},
     .placeTolerance = testing_support::kWorkedTolerance,
     .spans = {{"bounceWall", 527.25, 812.25, kTopAtTheCheck, kTopAtTheCheck + 2 * kH}},
     // The coins are made in the order coin1, coin3, coin2.
     .drawn = {{"finish", "wall", "bounce-wall", "player", "targetRing", "coin1", "coin3", "coin2", "ground"}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 900, kTolerance);
           EXPECT_EQ(d.object("finish")->alpha, 1) << "shown from the start";
         }},
    // A 16:9 phone's window, 1423 by 800: the frame crops 2 across and 100 down.
    {.screen = "SixteenByNine",
     .options = withSeed(seedRolling({true}), sixteenByNine()),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 284, 485},
                {"finish", 1143.7, 620},
                {"coin1", 451.25, 135},
                {"coin2", 911.25, 135},
                {"coin3", 1129.45, 530},
                {"bonusLabel", 284, 395}},
     .placeTolerance = testing_support::kWorkedTolerance,
     .spans = {{"bounceWall", 526.25, 811.25, kTopAtTheCheck, kTopAtTheCheck + 2 * kH}},
     .alsoExpect = [](LevelDriver& d) { EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 800, kTolerance); }},
};

class Level17Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level17Layout, WorkedPositions) { testing_support::expectWorkedLayout(17, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level17Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// ---------------------------------------------------------------------------------------------------------

// Entered by the scene manager, frame by frame from the entry on.
struct Entered {
  explicit Entered(HarnessOptions o = levelOptions()) : h(std::move(o)) {
    h.rt().scenes().gotoScene("level17", {engine::Effect::None, 0, {}, false});
    while (h.scene() != "level17") h.rt().frame();
    entryMs = h.now() - kFrameMs;
    level = dynamic_cast<play::LevelScene*>(h.rt().scenes().current());
  }
  void runToFrame(int n) { h.runUntil(entryMs + n * kFrameMs + 1); }
  double wallTop() { return level->wall("bounceWall")->y; }

  Harness h;
  double entryMs = 0;
  play::LevelScene* level = nullptr;
};

TEST(Level17Rise, FromTheFramesBottomToItsTopIn3750MsAndClosedAt7500) {
  for (const auto& [screen, options] : {std::pair{"design", levelOptions()}, std::pair{"16:9", sixteenByNine()}}) {
    Entered e(options);
    EXPECT_NEAR(e.wallTop(), kH, kTolerance) << screen << ": below the visible bottom";
    // At one speed, frame by frame.
    for (const int frame : {1, 30, 56, 112}) {
      e.runToFrame(frame);
      EXPECT_NEAR(e.wallTop(), kH - frame * kFrameMs * kRisePerMs, 1e-6) << screen << " frame " << frame;
    }
    EXPECT_GT(e.wallTop(), 0) << screen;
    e.runToFrame(113);  // 3766.7 ms: past the top of the frame
    EXPECT_LT(e.wallTop(), 0) << screen;
    e.runToFrame(225);  // 7500 ms
    EXPECT_NEAR(e.wallTop(), -kH, kTolerance) << screen;
    e.runToFrame(400);
    EXPECT_NEAR(e.wallTop(), -kH, kTolerance) << screen << ": it stays, spanning -h to h";
  }
}

// A lost life starts the rise again from the bottom, whether the last one still runs or has closed the way,
// and nothing of the last rise moves the wall afterwards.
TEST(Level17Rise, EveryLostLifeStartsItAgainFromTheBottom) {
  for (const double missAfterMs : {2000.0, 9000.0}) {
    LevelDriver d(17);
    d.h().runUntil(d.enteredAt() + missAfterMs);
    d.shoot(kStraightDown);
    const Flight f = d.fly();
    ASSERT_EQ(f.outcome, Outcome::LifeLost) << missAfterMs;
    const double before = bounceWall(d)->y;
    // onDeath, 100 ms after the life went.
    d.h().runUntil(f.endMs + 100 - kFrameMs + 1);
    EXPECT_NEAR(bounceWall(d)->y, before - (missAfterMs < 7500 ? 2 * kFrameMs * kRisePerMs : 0), 1e-6);
    d.h().runUntil(f.endMs + 100 + 1);
    const double restartMs = f.endMs + 100;
    EXPECT_NEAR(bounceWall(d)->y, kH, kTolerance) << missAfterMs;
    d.h().runUntil(restartMs + 2000 + 1);
    EXPECT_NEAR(bounceWall(d)->y, kH - 2000 * kRisePerMs, 1e-6) << missAfterMs << ": over the full 7500 ms again";
    d.h().runUntil(restartMs + 7500 + 1);
    EXPECT_NEAR(bounceWall(d)->y, -kH, kTolerance) << missAfterMs;
  }
}

TEST(Level17Rise, GoesOnUnderThePauseOverlay) {
  LevelDriver d(17);
  auto* pause = d.object("pauseButton");
  d.h().tap(pause->x, pause->y - 20);
  d.h().runUntil(d.enteredAt() + 3000 + 1);
  ASSERT_EQ(d.h().rt().scenes().overlayName(), "paused");
  EXPECT_NEAR(bounceWall(d)->y, kH - 3000 * kRisePerMs, 1e-6);
}

// ---------------------------------------------------------------------------------------------------------

TEST(Level17Clock, LifeLostBeforeTheDelayedStartLeavesOneClock) {
  LevelDriver d(17);
  d.shoot(kStraightDown);
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  ASSERT_LT(f.endMs + 100, d.enteredAt() + 1000) << "the death must come before the clock's delayed start";
  d.h().runUntil(d.enteredAt() + 2000 + 1);
  EXPECT_EQ(shell::game().thisTime, 1);
  d.h().runUntil(d.enteredAt() + 5000 + 1);
  EXPECT_EQ(shell::game().thisTime, 4);
}

// The food goes back at its start after a death and shows over 500 ms; made transparent in flight, it shows
// that fade.
TEST(Level17Lives, TheFoodFadesBackInOver500Ms) {
  LevelDriver d(17);
  d.h().runFor(1000);  // past the first fade in
  d.shoot(kStraightDown);
  d.food()->alpha = 0;
  const Flight f = d.fly();
  ASSERT_EQ(f.outcome, Outcome::LifeLost);
  const double onDeathMs = f.endMs + 100;
  d.h().runUntil(onDeathMs + 300 + 1);
  EXPECT_NEAR(d.food()->alpha, 0.6, 1e-6);
  d.h().runUntil(onDeathMs + 500 - kFrameMs + 1);
  EXPECT_LT(d.food()->alpha, 1);
  d.h().runUntil(onDeathMs + 500 + 1);
  EXPECT_NEAR(d.food()->alpha, 1, kTolerance);
  EXPECT_NEAR(d.foodPlace().x, 285, kTolerance);
  EXPECT_NEAR(d.foodPlace().y, 585, kTolerance);
}

// ---------------------------------------------------------------------------------------------------------

// What the sound bank did in one frame: the channels it started sounds on, in order (read from its debug
// log), and the channels busy once the frame has run.
struct FrameSounds {
  int frame = 0;
  std::vector<int> started;
  std::vector<bool> busy;  // by channel number
};

class SoundWatch {
public:
  explicit SoundWatch(Harness& h) : h_(h), seen_(h.console().size()) {}
  FrameSounds frame() {
    FrameSounds f;
    f.frame = static_cast<int>(std::lround(h_.now() / kFrameMs));
    h_.rt().frame();
    const std::string& log = h_.console();
    static const std::string kChosen = "[SFX] Usamos el canal ";
    for (std::size_t at = log.find(kChosen, seen_); at != std::string::npos; at = log.find(kChosen, at + 1))
      f.started.push_back(std::stoi(log.substr(at + kChosen.size())));
    seen_ = log.size();
    for (int channel = 0; channel <= 8; ++channel) f.busy.push_back(channel > 0 && h_.rt().audio().isChannelActive(channel));
    return f;
  }
  // The frames from now until `untilMs`.
  std::vector<FrameSounds> until(double untilMs) {
    std::vector<FrameSounds> frames;
    while (h_.now() < untilMs) frames.push_back(frame());
    return frames;
  }

private:
  Harness& h_;
  std::size_t seen_;
};

double soundLength(const std::string& file) {
  std::ifstream in(std::string(GLOMBLE_TEST_ASSET_DIR) + "/" + file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<double> ms = engine::soundLengthMs(bytes);
  EXPECT_TRUE(ms) << file;
  return ms.value_or(0);
}

// How many frames after its start a sound has ended.
int framesOf(double ms) { return static_cast<int>(std::ceil(ms / kFrameMs - 1e-9)); }

// The frames in which a sound started.
std::vector<FrameSounds> withStarts(const std::vector<FrameSounds>& frames) {
  std::vector<FrameSounds> kept;
  for (const FrameSounds& f : frames)
    if (!f.started.empty()) kept.push_back(f);
  return kept;
}

// How many frames after the frame a sound started on a channel it had ended: the channel fell quiet, or
// took the next sound.
int busyFrames(const std::vector<FrameSounds>& frames, const FrameSounds& start, int channel) {
  for (const FrameSounds& f : frames) {
    if (f.frame <= start.frame) continue;
    const bool restarted = std::find(f.started.begin(), f.started.end(), channel) != f.started.end();
    if (!f.busy[channel] || restarted) return f.frame - start.frame;
  }
  return -1;
}

// The grow sound as the wall starts to rise, then the food's sound once it has played to its end; after a
// lost life the grow sound twice at once (for the new roll and for the new rise), then the food's sound
// when the second has ended. Each sound is told by how long it plays.
TEST(Level17Sounds, GrowSoundsBeforeTheFoodsSoundAtTheStartAndAfterALostLife) {
  HarnessOptions o = withSeed(seedRolling({false}));  // the hot food
  o.debug = true;
  const int grow = framesOf(soundLength("audio/grow.mp3"));
  const int food = framesOf(soundLength("audio/fxComida5.mp3"));
  ASSERT_NE(grow, food) << "the two sounds must be told apart by their lengths";

  Harness h(o);
  SoundWatch watch(h);
  h.rt().scenes().gotoScene("level17", {engine::Effect::None, 0, {}, false});
  const std::vector<FrameSounds> start = watch.until(h.now() + 3000);
  const std::vector<FrameSounds> started = withStarts(start);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].started, std::vector<int>{2});
  EXPECT_EQ(busyFrames(start, started[0], 2), grow);
  EXPECT_EQ(started[1].frame, started[0].frame + grow);
  ASSERT_EQ(started[1].started.size(), 1u);
  EXPECT_EQ(busyFrames(start, started[1], started[1].started[0]), food);

  auto* level = dynamic_cast<play::LevelScene*>(h.rt().scenes().current());
  ASSERT_NE(level, nullptr);
  auto* food0 = h.rt().display().stage().findByName("player").get();
  h.touch(engine::TouchPhase::Began, food0->x, food0->y);
  h.touch(engine::TouchPhase::Moved, food0->x + kStraightDown.dx, food0->y + kStraightDown.dy);
  h.touch(engine::TouchPhase::Ended, food0->x + kStraightDown.dx, food0->y + kStraightDown.dy);
  const int lives = shell::game().lives;
  while (shell::game().lives == lives && h.now() < 20000) watch.frame();
  const int lifeLost = static_cast<int>(std::lround(h.now() / kFrameMs)) - 1;
  const std::vector<FrameSounds> restart = watch.until(h.now() + 4000);
  const std::vector<FrameSounds> restarted = withStarts(restart);
  ASSERT_EQ(restarted.size(), 2u);
  EXPECT_EQ(restarted[0].frame, lifeLost + 3) << "onDeath, 100 ms after the life went";
  ASSERT_EQ(restarted[0].started.size(), 2u) << "two grow sounds at once, on two channels";
  for (const int channel : restarted[0].started) EXPECT_EQ(busyFrames(restart, restarted[0], channel), grow);
  EXPECT_EQ(restarted[1].frame, restarted[0].frame + grow);
  ASSERT_EQ(restarted[1].started.size(), 1u);
  EXPECT_EQ(busyFrames(restart, restarted[1], restarted[1].started[0]), food);
}

// ---------------------------------------------------------------------------------------------------------

TEST(Level17Win, SearchOverLaunchTimesAndPullsFindsAWinningShot) {
  LevelDriver d(17);
  const auto found = testing_support::findWinningLaunch(
      d, {0, 800, 400}, {.minDegrees = 50, .maxDegrees = 80, .degreeStep = 5, .minLength = 120, .maxLength = 160, .lengthStep = 20});
  ASSERT_TRUE(found);
  auto* creature = dynamic_cast<engine::Sprite*>(d.object("finish"));
  EXPECT_EQ(creature->sequence(), "A2");
  d.h().runUntil(found->flight.endMs + 3000 + 1);
  EXPECT_EQ(d.h().scene(), "win");
}

// The roll of create picks the food and makes the label; the roll at the start of the set-up decides whether
// the label shows and whether a first win doubles; the roll after a lost life decides the doubling from then.
struct RollCase {
  const char* name;
  std::vector<bool> sevens;  // create, set-up, after a lost life
  bool labelMade, labelShown;
  bool missFirst;
  long long credits;  // the pinned shot takes all three coins: 5000, doubled on a seven
};

class Level17Rolls : public testing::TestWithParam<RollCase> {};

TEST_P(Level17Rolls, LabelAndDoubling) {
  const RollCase& c = GetParam();
  LevelDriver d(17, withSeed(seedRolling(c.sevens)));
  EXPECT_EQ(d.object("bonusLabel") != nullptr, c.labelMade);
  d.h().runUntil(d.enteredAt() + 2500 + 1);
  if (auto* label = d.object("bonusLabel")) {
    EXPECT_NEAR(label->alpha, c.labelShown ? 1 : 0, kTolerance);
  }
  d.h().runUntil(d.enteredAt() + 4000 + kFrameMs);
  // A label shown goes once faded out; one never shown stays, unseen, until the level goes.
  EXPECT_EQ(d.object("bonusLabel") != nullptr, c.labelMade && !c.labelShown);

  Flight won;
  if (c.missFirst) {
    d.shoot(kStraightDown);
    const Flight missed = d.fly();
    ASSERT_EQ(missed.outcome, Outcome::LifeLost);
    // The rise starts again with the new attempt: the pinned shot's frames after the entry now count from it.
    const double restartMs = missed.endMs + 100;
    d.h().runUntil(restartMs + testing_support::timedShot(17).launchFrame * kFrameMs);
    d.shoot(testing_support::shotPull(17));
    won = d.fly();
  } else {
    won = replayPinnedShot(d, 17);
  }
  ASSERT_EQ(won.outcome, Outcome::Won);
  EXPECT_EQ(shell::game().karmaPoints, c.credits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Level17Rolls,
    testing::Values(RollCase{"IceFoodUnshownLabelNoDoubling", {true, false}, true, false, false, 5000},
                    RollCase{"IceFoodShownLabelDoubled", {true, true}, true, true, false, 10000},
                    RollCase{"HotFoodDoubledBySetUpRoll", {false, true}, false, false, false, 10000},
                    RollCase{"SevenAfterALostLifeDoubles", {false, false, true}, false, false, true, 10000},
                    RollCase{"NoSevenAfterALostLifeUndoesIt", {false, true, false}, false, false, true, 5000}),
    [](const testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

}  // namespace
