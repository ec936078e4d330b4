// The whole game through the real binary, headless: from a fresh data folder every level won in turn with
// its pinned shot, through the win screens' play buttons, to the final overlay and its reset; and a loss on
// the last level, whose lose screen leads one level back and offers no skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "play/level_scene.hpp"
#include "play/levels.hpp"
#include "tests/support/game_run.hpp"
#include "tests/support/screen_places.hpp"
#include "tests/support/shots.hpp"
#include "tests/support/timed_shots.hpp"

using nlohmann::json;
using testing_support::frameTaking;
using testing_support::GameRun;
using testing_support::msTakenBy;
using testing_support::scenesAsked;
using testing_support::timedShot;

namespace {

constexpr int kLastLevel = 20;

// The first of the levels from..to that is not registered, if any: the runs below fail on it.
std::optional<int> missingLevel(int from, int to) {
  const std::vector<int> built = play::levelNumbers();
  for (int n = from; n <= to; ++n)
    if (std::find(built.begin(), built.end(), n) == built.end()) return n;
  return std::nullopt;
}

// Script lines at the time a frame takes.
std::string line(int frame, const std::string& event) { return std::to_string(msTakenBy(frame)) + ' ' + event + '\n'; }
std::string tap(int frame, engine::Point at) {
  std::ostringstream s;
  s << "tap " << at.x << ' ' << at.y;
  return line(frame, s.str());
}
int framesOf(double ms) { return static_cast<int>(ms * engine::kFramesPerSecond / 1000); }

// When the game asked for a scene, the n-th time (from 0).
std::optional<double> askedAt(const json& dump, const std::string& scene, int nth = 0) {
  for (const auto& entry : dump["scenes"])
    if (entry[1] == scene && nth-- == 0) return entry[0].get<double>();
  return std::nullopt;
}

const json* namedObject(const json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

// The menu's tap of the shot files, which all open their level from the menu in the same frame.
const int kMenuTapFrame = frameTaking(2401);

TEST(WholeGame, EveryLevelWonInTurnToTheFinalOverlayAndItsReset) {
  ASSERT_EQ(missingLevel(1, kLastLevel), std::nullopt) << "a level is not registered";
  GameRun run;
  std::ostringstream script;
  script << tap(kMenuTapFrame, testing_support::kMenuPlay);
  int entry = kMenuTapFrame;
  std::vector<int> entries;
  for (int level = 1; level <= kLastLevel; ++level) {
    const testing_support::TimedShot shot = timedShot(level);
    entries.push_back(entry);
    script << testing_support::shotScriptLines(shot, entry);
    // The shot quits half a second after the win is asked for: the win screen's fade has ended by then.
    const int onTheWinScreen = entry + shot.quitFrame;
    script << line(onTheWinScreen, "dump " + run.dumpFile("won" + std::to_string(level)));
    if (level < kLastLevel) {
      script << tap(onTheWinScreen + 1, testing_support::kWinPlay);
      entry = onTheWinScreen + 1;
    } else {
      // The overlay 2500 ms after the win screen is shown, its 500 ms slide, its 1000 ms count-up.
      const int overlayCounted = onTheWinScreen + framesOf(2500 + 500 + 1000 + 300);
      script << line(overlayCounted, "dump " + run.dumpFile("final")) << tap(overlayCounted + 1, testing_support::kFinalReset)
             << line(overlayCounted + 1 + framesOf(600), "dump " + run.dumpFile("reset"))
             << line(overlayCounted + 2 + framesOf(600), "quit");
    }
  }
  ASSERT_TRUE(run.play(script.str())) << run.output();

  long long credits = 0;
  for (int level = 1; level <= kLastLevel; ++level) {
    const std::string name = "level" + std::to_string(level);
    const auto won = run.dump("won" + std::to_string(level));
    ASSERT_TRUE(won) << name;
    ASSERT_EQ((*won)["scene"], "win") << name << ": " << scenesAsked(*won).back();
    EXPECT_EQ((*won)["state"]["thisLevel"], level);
    EXPECT_EQ((*won)["state"]["lives"], 1) << name << " lost no life";
    // Entered in the frame of the tap on play, and won exactly as its pinned shot wins from the menu (the
    // dump gives whole ms).
    const testing_support::ShotRecord pinned = testing_support::playShot(level, testing_support::readFile(testing_support::shotFile(level)));
    const auto enteredAt = askedAt(*won, name);
    const auto winAt = askedAt(*won, "win", level - 1);
    ASSERT_TRUE(enteredAt && winAt && pinned.winAskedAt && pinned.levelShownAt) << name;
    EXPECT_NEAR(*enteredAt, engine::frameTimeMs(entries[level - 1]), 1) << name;
    EXPECT_NEAR(*winAt - *enteredAt, *pinned.winAskedAt - *pinned.levelShownAt, 1) << name;
    const int stars = (*won)["state"]["starsWin"];
    EXPECT_EQ(stars, pinned.starsWin) << name;
    // The bonus roll falls differently in a whole game: a level pays by its stars, or twice that on a seven.
    const long long paid = (*won)["state"]["karmaPoints"].get<long long>() - credits;
    const long long byStars = play::creditsFor(stars, 1);
    EXPECT_TRUE(paid == byStars || paid == 2 * byStars) << name << " paid " << paid;
    credits += paid;
  }

  const auto final = run.dump("final");
  ASSERT_TRUE(final);
  EXPECT_EQ((*final)["scene"], "win");
  EXPECT_EQ((*final)["overlay"], "win20");
  EXPECT_EQ((*final)["state"]["karmaPoints"], credits);
  EXPECT_EQ((*final)["state"]["jugadas"], kLastLevel) << "one shot a level";
  for (const char* text : {"scoreText", "attemptsText"}) {
    const json* o = namedObject(*final, text);
    ASSERT_NE(o, nullptr) << text;
    EXPECT_EQ((*o)["shown"], true) << text;
  }
  const auto winAt = askedAt(*final, "win", kLastLevel - 1);
  const auto overlayAt = askedAt(*final, "win20");
  ASSERT_TRUE(winAt && overlayAt);
  EXPECT_NEAR(*overlayAt - *winAt, 400 + 2500, 1) << "2500 ms after the win screen has faded in";

  const auto reset = run.dump("reset");
  ASSERT_TRUE(reset);
  EXPECT_EQ((*reset)["scene"], "level1");
  EXPECT_EQ((*reset)["overlay"], nullptr);
  EXPECT_EQ((*reset)["state"]["jugadas"], 0);
  EXPECT_EQ((*reset)["state"]["furthestLVL"], 1);
  EXPECT_EQ((*reset)["state"]["resumeLVL"], 1);
  std::vector<std::string> flow{"splash", "menu"};
  for (int level = 1; level <= kLastLevel; ++level) flow.insert(flow.end(), {"level" + std::to_string(level), "win"});
  flow.insert(flow.end(), {"win20", "level1"});
  EXPECT_EQ(scenesAsked(*reset), flow);
  EXPECT_EQ(run.file("resumeLVL.data"), "1");
  EXPECT_EQ(run.file("furthestLVL.data"), "1");
  EXPECT_EQ(run.file("karmaPoints.data"), std::to_string(credits));
  EXPECT_EQ(run.file("jugadas.data"), std::to_string(kLastLevel)) << "the reset's count of none is not stored";
}

// Lost on the last level with credits enough for a skip: the skip is locked, and play leads to level 19.
TEST(WholeGame, ALossOnTheLastLevelLeadsOneLevelBackWithTheSkipLocked) {
  ASSERT_EQ(missingLevel(kLastLevel - 1, kLastLevel), std::nullopt) << "a level is not registered";
  GameRun run;
  run.storeBefore("resumeLVL.data", "20");
  run.storeBefore("furthestLVL.data", "20");
  run.storeBefore("karmaPoints.data", "60000");
  // The food from its start, let go a unit away: it drops to the floor.
  const testing_support::TimedShot shot = timedShot(kLastLevel);
  const engine::ScriptEvent& began = shot.events.front().event;
  std::ostringstream drop;
  drop << began.x << ' ' << began.y + 1;
  const int entry = kMenuTapFrame;
  const int released = entry + shot.launchFrame;
  const int lost = released + framesOf(3000);
  const int skipped = lost + framesOf(1000);
  std::ostringstream script;
  script << tap(kMenuTapFrame, testing_support::kMenuPlay)
         << line(released - 2, "touch began " + std::to_string(began.x) + ' ' + std::to_string(began.y))
         << line(released - 1, "touch moved " + drop.str()) << line(released, "touch ended " + drop.str())
         << line(lost, "dump " + run.dumpFile("lost")) << tap(lost + 1, testing_support::kLoseSkip)
         << line(skipped, "dump " + run.dumpFile("skip")) << tap(skipped + 1, testing_support::kLosePlay)
         << line(skipped + 1 + framesOf(600), "dump " + run.dumpFile("back"))
         << line(skipped + 2 + framesOf(600), "quit");
  ASSERT_TRUE(run.play(script.str())) << run.output();

  const auto lostDump = run.dump("lost");
  ASSERT_TRUE(lostDump);
  ASSERT_EQ((*lostDump)["scene"], "lose");
  EXPECT_EQ((*lostDump)["state"]["karmaPoints"], 60000);
  const auto skip = run.dump("skip");
  ASSERT_TRUE(skip);
  EXPECT_EQ((*skip)["scene"], "lose") << "there is no level after the last";
  EXPECT_EQ((*skip)["state"]["karmaPoints"], 60000);
  EXPECT_EQ(scenesAsked(*skip), scenesAsked(*lostDump));
  const auto back = run.dump("back");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["scene"], "level19");
  EXPECT_EQ((*back)["state"]["thisLevel"], 19);
  EXPECT_EQ((*back)["state"]["lives"], 1);
  EXPECT_EQ(scenesAsked(*back), (std::vector<std::string>{"splash", "menu", "level20", "lose", "level19"}));
  EXPECT_EQ(run.file("karmaPoints.data"), "60000");
  EXPECT_EQ(run.file("resumeLVL.data"), "19");
}

}  // namespace
