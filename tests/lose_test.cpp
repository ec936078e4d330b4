#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/platform/runtime.hpp"
#include "screens/ad_services.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"
#include "shell/game_state.hpp"
#include "shell/value_store.hpp"
#include "tests/support/engine/crash_states.hpp"
#include "tests/support/engine/disk_faults.hpp"
#include "tests/support/game_harness.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// Milliseconds per frame at 30 frames a second, about 33.3.
constexpr double kFrame = 1000.0 / 30;
// Where a lost level hands over from, so that the real levels need not exist. Like every level it removes
// the scene shown before it, so the lose screen is made anew at each visit.
constexpr const char* kPlayed = "played";
class PlayedLevel : public engine::Scene {
  // Acts in the Will phase only, so the removal happens once per show. The name check covers a
  // show with no scene before it, when there is nothing to remove.
  void show(engine::Phase phase, const engine::ValueMap&) override {
    auto& scenes = engine::runtime().scenes();
    if (phase == engine::Phase::Will && !scenes.previousName().empty()) scenes.removeScene(scenes.previousName());
  }
};
// The reward video's length and the events that follow it.
constexpr double kVideoMs = engine::Ads::kVideoSeconds * 1000 + 3 * kFrame;
// A message blinks for 3000 ms, then fades out over 500 ms.
constexpr double kMessageMs = 3500;

// The balance is passed as raw file text, not as a number, so a test can also store text that does
// not parse, such as "plenty".
HarnessOptions options(const std::string& karma = "0") {
  HarnessOptions o;
  o.standIns = {"menu"};
  // The names stop at level20, the last level, so a request for level21 would have no scene
  // prepared here.
  for (int n = 1; n <= 20; ++n) o.standIns.push_back("level" + std::to_string(n));
  o.files["karmaPoints.data"] = karma;
  return o;
}

// Defaults describe a plain loss in the middle of the game. As an aggregate it lets a test name
// just the field it cares about, as in {.level = 8}.
struct Lost {
  int level = 5;
  int lives = 0;
};

// The game as a level leaves it when its last life is gone, then the fade into "lose".
struct LoseScreen : Harness {
  explicit LoseScreen(const Lost& lost = {}, HarnessOptions o = options()) : Harness(std::move(o)) {
    // Every run passes through the menu, which sets up the ad networks, before any level.
    screens::adServices::clearVideoFlag();
    screens::adServices::initNetworks();
    auto& scenes = rt().scenes();
    scenes.registerScene(kPlayed, [] { return std::make_unique<PlayedLevel>(); });
    scenes.gotoScene(kPlayed);
    // The played level has to be the current scene before "lose" is requested, since it is the one
    // the lose screen is expected to remove.
    runFor(500);
    // Set only now, after the played level is up and just before the hand-over, so that the lose
    // screen's entry sees these values.
    shell::game().thisLevel = lost.level;
    shell::game().lives = lost.lives;
    scenes.gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
    runFor(400 + 2 * kFrame);  // the fade has ended: touches count again
  }

  // Returns null when "lose" is not loaded, or when the name is missing or belongs to something
  // other than a Button. The pointer does not own the button, so look it up again after a scene
  // change instead of keeping it.
  buttons::Button* button(const std::string& name) {
    auto* s = rt().scenes().loaded("lose");
    return s ? dynamic_cast<buttons::Button*>(s->view().findByName(name).get()) : nullptr;
  }
  // Searches the whole stage rather than the view of "lose", so a null result means the object is
  // gone from the display altogether.
  engine::DisplayObject* onStage(const std::string& name) { return rt().display().stage().findByName(name).get(); }
  engine::Text* text(const std::string& name) { return dynamic_cast<engine::Text*>(onStage(name)); }
  // Taps the middle of the button's bounds, so the press takes the same route as a touch and locks
  // apply. A failed ASSERT leaves only this helper, and the calling test goes on.
  void press(const std::string& name) {
    auto* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    const auto box = b->contentBounds();
    tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  long long credits() const { return shell::game().karmaPoints; }
  // Counts over the whole run, including the request made by the constructor: one return to "lose"
  // therefore gives 2.
  int requestsOf(const std::string& scene) {
    int n = 0;
    for (const auto& [ms, name] : rt().scenes().requests()) n += name == scene;
    return n;
  }
  const engine::Dialogs::Alert* alert() { return rt().dialogs().openAlert(); }
  std::string today() { return rt().wallClock().todayText(); }
};

TEST(LoseScreen, EntryStoresTheLevelOneBackAndRaisesTheFurthestLevel) {
  // The resume level is the lost level minus one, but at least 1, so levels 1 and 2 both store
  // "1". The furthest level is the lost level itself.
  const std::tuple<int, const char*, int> cases[] = {{1, "1", 1}, {2, "1", 2}, {3, "2", 3}, {20, "19", 20}};
  for (const auto& [level, resume, furthest] : cases) {
    LoseScreen h({.level = level});
    EXPECT_EQ(h.scene(), "lose");
    EXPECT_EQ(h.file("resumeLVL.data"), resume) << "level " << level;
    EXPECT_EQ(shell::game().furthestLVL, furthest);
    EXPECT_EQ(h.file("furthestLVL.data"), std::to_string(furthest));
    EXPECT_EQ(h.rt().scenes().loaded(kPlayed), nullptr) << "the level just lost is removed";
  }
}

TEST(LoseScreen, TheStoredBalanceCountsUpAndSetsTheLocks) {
  struct Case {
    const char* stored;
    long long balance;
    bool skip, fiveLives;  // unlocked
  };
  // The pairs sit on both sides of the two prices: 49999 and 50000 for the skip, 99999 and 100000
  // for the five lives. Negative or unreadable text counts as 0 and opens neither.
  const Case cases[] = {
      {"49999", 49999, false, false}, {"50000", 50000, true, false},   {"99999", 99999, true, false},
      {"100000", 100000, true, true}, {"-20", 0, false, false},        {"plenty", 0, false, false},
  };
  for (const auto& c : cases) {
    HarnessOptions o = options(c.stored);
    LoseScreen h({}, o);
    const std::string where = std::string("stored \"") + c.stored + "\"";
    // Were this value used on the second visit, both locks would be open in every case and the
    // balance would be wrong. The new visit has to read the file again.
    shell::game().karmaPoints = 999999;  // what the memory holds does not count
    h.rt().scenes().gotoScene(kPlayed);
    h.runFor(500);
    h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
    // The fade takes 400 ms of this; the rest lets the count-up reach its final value.
    h.runFor(1500);
    EXPECT_EQ(h.credits(), c.balance) << where;
    EXPECT_EQ(h.text("scoreText")->text(), functions::scoreText(static_cast<double>(c.balance))) << where;
    EXPECT_EQ(h.text("scoreTextShadow")->text(), "") << where;
    EXPECT_EQ(h.button("skip_level")->isLocked, !c.skip) << where;
    EXPECT_EQ(h.button("get_5_lives")->isLocked, !c.fiveLives) << where;
    EXPECT_EQ(h.file("karmaPoints.data"), c.stored) << "showing the balance stores nothing";
  }
}

TEST(LoseScreen, PlayGoesOneLevelBackWithALife) {
  // The target is the level before the lost one, with level1 as the floor: 1 and 2 both lead to
  // level1, 20 leads to level19.
  const std::pair<int, const char*> cases[] = {{1, "level1"}, {2, "level1"}, {3, "level2"}, {20, "level19"}};
  for (const auto& [level, back] : cases) {
    // Starting at -1 tells setting from adding: one life added would give 0, while the 1 expected
    // below means the count is set.
    LoseScreen h({.level = level, .lives = -1});
    h.press("play");
    h.press("play");  // once per show
    h.runFor(500);
    EXPECT_EQ(h.scene(), back) << "level " << level;
    EXPECT_EQ(h.requestsOf(back), 1) << "level " << level;
    EXPECT_EQ(shell::game().lives, 1);
    EXPECT_EQ(h.file("lives.data"), "0") << "the life given back is not stored";
  }
}

TEST(LoseScreen, SkipTakesFiftyThousandOnceAndLeadsToTheNextLevel) {
  // After one skip 70000 is left, enough to pay for another. The second press must therefore be
  // stopped by something other than the price, or the balance would end at 20000.
  LoseScreen h({.level = 6, .lives = 0}, options("120000"));
  h.press("skip_level");
  h.press("skip_level");
  h.runFor(500);
  EXPECT_EQ(h.scene(), "level7");
  EXPECT_EQ(shell::game().thisLevel, 7);
  EXPECT_EQ(h.credits(), 70000);
  EXPECT_EQ(h.file("karmaPoints.data"), "70000");
  // Entry had stored 5, one level back from 6; the skip moves it forward to the level it leads to.
  EXPECT_EQ(h.file("resumeLVL.data"), "7");
  EXPECT_EQ(shell::game().lives, 0) << "a skip gives no life";
}

TEST(LoseScreen, SkipStaysLockedOnTheLastLevel) {
  // The balance is ten times the price, so the lock can only come from the level.
  LoseScreen h({.level = 20}, options("500000"));
  EXPECT_TRUE(h.button("skip_level")->isLocked);
  h.press("skip_level");
  h.runFor(500);
  EXPECT_EQ(h.scene(), "lose");
  EXPECT_EQ(h.credits(), 500000);
  // Still the value from entry, 20 - 1: the locked press changed nothing.
  EXPECT_EQ(h.file("resumeLVL.data"), "19");
  EXPECT_EQ(h.requestsOf("level21"), 0);
}

TEST(LoseScreen, FiveLivesTakeAHundredThousandOnceAndReplayTheLevelAfterTheMessage) {
  // Five is added to the current count, not set: 0 + 5 = 5 and -1 + 5 = 4.
  const std::pair<int, const char*> cases[] = {{0, "5"}, {-1, "4"}};  // -1: a skipped level was lost
  for (const auto& [lives, stored] : cases) {
    LoseScreen h({.level = 8, .lives = lives}, options("100000"));
    h.press("get_5_lives");
    h.press("get_5_lives");
    EXPECT_EQ(h.file("lives.data"), stored);
    EXPECT_EQ(h.credits(), 0);
    EXPECT_EQ(h.file("karmaPoints.data"), "0");
    // Entry stored 7; buying lives replays level 8 itself, so the resume level is raised to it.
    EXPECT_EQ(h.file("resumeLVL.data"), "8");
    EXPECT_EQ(h.text("scoreText"), nullptr) << "the credits go while the message blinks";
    EXPECT_DOUBLE_EQ(h.onStage("5lives")->alpha, 1);
    // Checks at 3300 ms, still inside the 3500 ms message, that the level has not been requested
    // too early.
    h.runFor(kMessageMs - 200);
    EXPECT_EQ(h.scene(), "lose");
    // The first 200 ms reach the end of the message; the other 200 and two frames leave room for
    // the scene change.
    h.runFor(200 + 200 + 2 * kFrame);
    EXPECT_EQ(h.scene(), "level8");
    EXPECT_EQ(h.requestsOf("level8"), 1);
    EXPECT_EQ(shell::game().lives, lives + 5);
  }
}

// A nearly full disk: the journal and the spent credits fit, the lives and the level don't. The game goes on
// with five lives, and the next start finishes the journal: five lives for the credits spent, not one.
TEST(LoseScreen, FiveLivesOnANearlyFullDiskReachTheNextStartWhole) {
  testing_support::Files left;
  {
    HarnessOptions o = options("150000");
    o.files["lives.data"] = "0";
    LoseScreen h({.level = 8}, o);
    h.rt().documents().injectFaults(
        testing_support::failOn(engine::DiskStep::Write, {"lives.data", "resumeLVL.data"}));
    h.press("get_5_lives");
    EXPECT_EQ(h.file("karmaPoints.data"), "50000");
    EXPECT_EQ(h.file("lives.data"), "0");
    EXPECT_EQ(shell::game().lives, 5);
    left = testing_support::folderFiles(h.dataDir());
  }
  HarnessOptions next = options();
  next.files = left;
  Harness h(next);
  EXPECT_EQ(shell::game().lives, 5);
  EXPECT_EQ(shell::game().karmaPoints, 50000);
  EXPECT_EQ(shell::game().resumeLVL, 8);
  EXPECT_EQ(h.file("lives.data"), "5");
}

// The rating bonus on a disk with no room for its journal stays in memory, whole: the video's reward, stored
// on its own later, takes it to the disk whole once there is room, and never its credits without its "SI".
TEST(LoseScreen, ARatingBonusThatCouldNotBeStoredIsNeverStoredInPart) {
  for (const bool roomLater : {false, true}) {
    SCOPED_TRACE(roomLater ? "room later" : "no room");
    LoseScreen h({.level = 5}, options("0"));
    h.rt().documents().injectFaults(
        testing_support::failOn(engine::DiskStep::Write, {engine::documentsJournal::kFileName}));
    h.press("rate_us");
    h.runFor(kMessageMs + kFrame);
    EXPECT_EQ(h.file("karmaPoints.data"), "0");
    if (roomLater) h.rt().documents().injectFaults(nullptr);
    h.press("watch");
    h.runFor(kVideoMs + 400);
    EXPECT_EQ(h.credits(), 100000);
    EXPECT_TRUE(h.button("rate_us")->isLocked);
    EXPECT_EQ(h.file("karmaPoints.data"), roomLater ? "100000" : "0");
    EXPECT_EQ(h.file("rate.data"), roomLater ? "SI" : "NO");
  }
}

TEST(LoseScreen, CreditsNeverGoBelowZeroWhenTwoOffersArePressedInOneFrame) {
  struct Case {
    const char* stored;
    const char* first;
    const char* second;
    const char* left;
  };
  // In each row both offers are affordable before the first press, but not together. For example
  // 140000 - 50000 leaves 90000, short of the 100000 for the lives, so only the first may be
  // charged.
  const Case cases[] = {
      {"100000", "get_5_lives", "skip_level", "0"},
      {"120000", "get_5_lives", "skip_level", "20000"},
      {"140000", "skip_level", "get_5_lives", "90000"},
  };
  for (const auto& c : cases) {
    LoseScreen h({.level = 4}, options(c.stored));
    h.press(c.first);
    h.press(c.second);  // no frame between them
    EXPECT_EQ(h.file("karmaPoints.data"), c.left) << c.stored << ": " << c.first << ", " << c.second;
    // The lock must close within the press itself, because no frame has run that could have
    // updated it.
    EXPECT_TRUE(h.button(c.second)->isLocked);
    EXPECT_GE(h.credits(), 0);
  }
}

TEST(LoseScreen, LeavingDuringTheFiveLivesMessageCancelsItsHandOver) {
  LoseScreen h({.level = 8}, options("100000"));
  h.press("get_5_lives");
  // The message is still blinking here, with its hand-over to level8 pending.
  h.runFor(1000);
  h.press("menu");
  // Runs well past the moment the message would have ended, so a hand-over left alive would show
  // up as a request for level8.
  h.runFor(kMessageMs + 1000);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_EQ(h.requestsOf("level8"), 0);
}

TEST(LoseScreen, TheRatingBonusIsPaidOnceEver) {
  LoseScreen h({}, options("10000"));
  h.press("rate_us");
  EXPECT_EQ(h.file("rate.data"), "SI");
  // The bonus is 50000 on top of the stored 10000, paid at the press and not after the message.
  EXPECT_EQ(h.file("karmaPoints.data"), "60000");
  // An ASSERT, since the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(h.rt().native().openedURLs().size(), 1u);
  EXPECT_NE(h.rt().native().openedURLs()[0].find("com.glomble.game"), std::string::npos);
  EXPECT_DOUBLE_EQ(h.onStage("rateus_msg")->alpha, 1);
  // The score is only hidden under this message and comes back after it, unlike with the five
  // lives, where the text is removed.
  EXPECT_DOUBLE_EQ(h.text("scoreText")->alpha, 0);
  EXPECT_FALSE(h.button("rate_us")->isLocked) << "nothing is locked while the message blinks";
  h.runFor(kMessageMs + kFrame);
  EXPECT_EQ(h.onStage("rateus_msg"), nullptr);
  EXPECT_TRUE(h.button("rate_us")->isLocked);
  EXPECT_DOUBLE_EQ(h.text("scoreText")->alpha, 1);
  h.runFor(1000);
  // The text is padded with leading spaces to seven characters.
  EXPECT_EQ(h.text("scoreText")->text(), "  60000") << "counted up again to the new balance";

  // The next visit knows.
  h.rt().scenes().gotoScene(kPlayed);
  h.runFor(500);
  h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h.runFor(500);
  EXPECT_TRUE(h.button("rate_us")->isLocked);
  EXPECT_EQ(h.file("karmaPoints.data"), "60000");
}

TEST(LoseScreen, RatingWhenTheFileSaysItWasDoneOnlyTells) {
  LoseScreen h({}, options("10000"));
  // Written after the screen was shown, so the button is still unlocked. The press has to read the
  // file itself to find that the bonus was already paid.
  valueStore::storeValue("rate.data", "SI");
  h.press("rate_us");
  ASSERT_NE(h.alert(), nullptr);
  EXPECT_EQ(h.alert()->title, "Already done");
  EXPECT_EQ(h.alert()->message, "Thanks but you already rated us ;)");
  EXPECT_EQ(h.alert()->buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(h.button("rate_us")->isLocked);
  EXPECT_EQ(h.file("karmaPoints.data"), "10000");
  EXPECT_TRUE(h.rt().native().openedURLs().empty());
}

TEST(LoseScreen, ACompletedVideoShowsTheScreenAgainWithItsMessageAndTheNewBalance) {
  LoseScreen h({.level = 5}, options("10000"));
  h.press("watch");
  ASSERT_TRUE(h.rt().ads().videoPlaying());
  h.runFor(kVideoMs + 400);
  // One request from the constructor and one after the video: the reward is presented by showing
  // the screen anew.
  EXPECT_EQ(h.requestsOf("lose"), 2);
  EXPECT_EQ(h.scene(), "lose");
  EXPECT_EQ(h.file("karmaPoints.data"), "60000");
  EXPECT_GT(h.onStage("watch_msg")->alpha, 0) << "the reward message blinks";
  EXPECT_DOUBLE_EQ(h.text("scoreText")->alpha, 0);
  // 10000 + 50000 = 60000 passes the skip price of 50000; at the first showing it was locked.
  EXPECT_FALSE(h.button("skip_level")->isLocked) << "the locks follow the new balance";
  h.runFor(kMessageMs + kFrame);
  EXPECT_DOUBLE_EQ(h.onStage("watch_msg")->alpha, 0);
  EXPECT_DOUBLE_EQ(h.text("scoreText")->alpha, 1);
  EXPECT_EQ(h.text("scoreText")->text(), "  60000");
  EXPECT_EQ(h.rt().ads().currentProvider(), screens::adServices::kVideoProvider);
}

TEST(LoseScreen, TwoVideosADayAndANewDayAllowsTwoAgain) {
  LoseScreen h({}, options("0"));
  // Waits for the video, the new showing and the whole message, so the screen is at rest before
  // the next press. A failed ASSERT leaves only the lambda, not the test.
  auto watchAndComplete = [&] {
    h.press("watch");
    ASSERT_TRUE(h.rt().ads().videoPlaying());
    h.runFor(kVideoMs + 400 + kMessageMs);
  };
  watchAndComplete();
  EXPECT_EQ(h.file("video.num"), "1");
  EXPECT_FALSE(h.button("watch")->isLocked);
  watchAndComplete();
  EXPECT_EQ(h.file("video.num"), "2");
  EXPECT_TRUE(h.button("watch")->isLocked);
  h.press("watch");
  EXPECT_FALSE(h.rt().ads().videoPlaying()) << "a third video on the same day is locked out";
  EXPECT_EQ(h.file("video.num"), "2");
  // Two rewards of 50000; the locked third press added none.
  EXPECT_EQ(h.file("karmaPoints.data"), "100000");

  // The next visit the same day finds it locked; the one after midnight does not.
  h.rt().scenes().gotoScene(kPlayed);
  h.runFor(500);
  h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h.runFor(500);
  EXPECT_TRUE(h.button("watch")->isLocked);
  // Moves only the calendar day. The lock is judged again when the screen is next shown, hence the
  // round trip through the played level.
  h.rt().wallClock().advanceDays(1);
  h.rt().scenes().gotoScene(kPlayed);
  h.runFor(500);
  h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h.runFor(500);
  EXPECT_FALSE(h.button("watch")->isLocked);
  watchAndComplete();
  EXPECT_EQ(h.file("video.fecha"), h.today());
  EXPECT_EQ(h.file("video.num"), "1");
  watchAndComplete();
  EXPECT_EQ(h.file("video.num"), "2");
  // Four completed videos in all, 4 x 50000, while the day's count started again at 1.
  EXPECT_EQ(h.file("karmaPoints.data"), "200000");
}

TEST(LoseScreen, ADayChangeBetweenTwoPressesStartsANewCount) {
  LoseScreen h({}, options("0"));
  h.press("watch");
  h.runFor(kVideoMs + 400 + kMessageMs);
  EXPECT_EQ(h.file("video.num"), "1");
  const std::string yesterday = h.today();
  // The day changes while the screen stays up, so the press must compare the stored day with the
  // clock itself rather than rely on what was found at entry.
  h.rt().wallClock().advanceDays(1);
  // If the day text did not change, the checks below would prove nothing about a new day.
  ASSERT_NE(h.today(), yesterday);
  h.press("watch");
  EXPECT_TRUE(h.rt().ads().videoPlaying());
  EXPECT_EQ(h.file("video.fecha"), h.today());
  EXPECT_EQ(h.file("video.num"), "1");
  EXPECT_EQ(shell::game().fecha_actual, h.today());
}

TEST(LoseScreen, WatchReadsTheStoredDayAndCount) {
  struct Case {
    const char* what;
    const char* fecha;  // "" for today
    const char* num;
    bool video;              // the video is asked for
    const char* alertTitle;  // or none
    const char* numAfter;
    bool locked;
  };
  // Any stored text other than today's counts as another day, even if it is no date, and the count
  // restarts: "2" becomes "1". On the same day "1" becomes "2", which locks the button, and "2" is
  // refused.
  const Case cases[] = {
      {"an earlier day at its limit", "01/02/26", "2", true, nullptr, "1", false},
      {"a day text that is no date", "yesterday", "0", true, nullptr, "1", false},
      {"today, none yet", "", "0", true, nullptr, "1", false},
      {"today, the second", "", "1", true, nullptr, "2", true},
      {"today at the limit", "", "2", false, "Reached day limit", "2", true},
  };
  for (const auto& c : cases) {
    LoseScreen h({}, options("0"));
    // Tests the first character: an empty text is replaced by today's, which is known only at run
    // time.
    const std::string fecha = *c.fecha ? c.fecha : h.today();
    // Stored after entry, so the results below come from what the press reads and not from what
    // the screen found when shown.
    valueStore::storeValue("video.fecha", fecha);
    valueStore::storeValue("video.num", c.num);
    h.press("watch");
    EXPECT_EQ(h.rt().ads().videoPlaying(), c.video) << c.what;
    // No time has run since the press: a video counts when it starts, not when it is completed.
    EXPECT_EQ(h.file("video.num"), c.numAfter) << c.what;
    EXPECT_EQ(h.button("watch")->isLocked, c.locked) << c.what;
    if (c.alertTitle) {
      ASSERT_NE(h.alert(), nullptr) << c.what;
      EXPECT_EQ(h.alert()->title, c.alertTitle);
      EXPECT_EQ(h.alert()->message, "You can only watch 2 videos per day");
    } else {
      EXPECT_EQ(h.alert(), nullptr) << c.what;
    }
    if (c.video) {
      EXPECT_EQ(h.file("video.fecha"), h.today()) << c.what;
    }
  }
}

// The screen reads the credits again at each show, and the watch button the day and its count at each
// press. A read that fails (an I/O error) keeps what the game knows: the credits shown and paid, the count
// of the day. The reward is stored over the credits on disk, never over a 0 the failure made.
TEST(LoseScreen, ReadsThatFailKeepTheCreditsAndTheDaysCountTheGameKnows) {
  LoseScreen h({.level = 5}, options("150000"));
  h.press("watch");
  h.runFor(kVideoMs + 400 + kMessageMs);
  ASSERT_EQ(h.file("karmaPoints.data"), "200000");
  ASSERT_EQ(h.file("video.num"), "1");
  h.rt().documents().injectFaults(
      testing_support::failOn(engine::DiskStep::Read, {"karmaPoints.data", "video.fecha", "video.num"}, EIO));
  h.rt().scenes().gotoScene(kPlayed);
  h.runFor(500);
  h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h.runFor(500);
  EXPECT_EQ(h.credits(), 200000);
  h.press("watch");
  ASSERT_TRUE(h.rt().ads().videoPlaying());
  h.runFor(kVideoMs + 400 + kMessageMs);
  EXPECT_EQ(h.credits(), 250000);
  EXPECT_EQ(h.file("karmaPoints.data"), "250000");
  EXPECT_EQ(h.file("video.num"), "2") << "the second video of the day, not the first of a new one";
  EXPECT_EQ(h.file("video.fecha"), h.today());
  EXPECT_TRUE(h.button("watch")->isLocked);
}

TEST(LoseScreen, NoVideoAvailableTellsAndCountsNothing) {
  HarnessOptions o = options("0");
  o.adsFail = "no-video";
  LoseScreen h({}, o);
  valueStore::storeValue("video.fecha", h.today());
  // One below the limit, so a wrongly counted attempt would show twice: the file would read "2"
  // and the button would be locked.
  valueStore::storeValue("video.num", "1");
  h.press("watch");
  ASSERT_NE(h.alert(), nullptr);
  EXPECT_EQ(h.alert()->title, "Video Not Available");
  EXPECT_EQ(h.alert()->message, "Sorry! Try gain later");
  EXPECT_EQ(h.file("video.num"), "1");
  EXPECT_FALSE(h.button("watch")->isLocked);
}

TEST(LoseScreen, MenuLeadsToTheMenu) {
  LoseScreen h;
  h.press("menu");
  h.runFor(500);
  EXPECT_EQ(h.scene(), "menu");
  // A lookup that finds nothing passes null through the cast, so this holds only once the score
  // has left the stage.
  EXPECT_EQ(h.text("scoreText"), nullptr);
  EXPECT_EQ(h.onStage("watch_msg"), nullptr) << "the messages go with the screen";
}

}  // namespace
