// The main menu and the ad services it sets up.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "screens/ad_services.hpp"
#include "shell/buttons.hpp"
#include "shell/common_libs.hpp"
#include "shell/game_state.hpp"
#include "tests/support/engine/disk_faults.hpp"
#include "tests/support/game_harness.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;
namespace adServices = screens::adServices;

namespace {

// Where the menu's buttons stand in the design frame (1425 x 900) on a phone: a step of 63 + 10 × 1.2.
constexpr double kCentreX = 712.5;
// The three centres come out at 263, 338 and 413, one step of 75 apart. They hold for a run
// without a tablet set up; at scale 1 the step is 73.
constexpr double kSettingsY = 0.4 * 900 - 97, kPlayY = kSettingsY + 75, kExitY = kPlayY + 75;
// The splash asks for the menu at 1400 ms; its fade of 1000 ms ends in the frame of 2400 ms.
constexpr double kMenuShownMs = 2400;
constexpr double kFrameMs = 1000.0 / 30;

// One finished show of a Destination scene, with the parameters it was given.
struct Visit {
  std::string scene;
  engine::ValueMap params;
};

// Stands in for the levels and the lose screen: removes the scene before it, as they do, and notes every
// show with its parameters.
class Destination : public engine::Scene {
public:
  explicit Destination(std::vector<Visit>& visits) : visits_(visits) {}
  void show(engine::Phase phase, const engine::ValueMap& params) override {
    auto& scenes = engine::runtime().scenes();
    // The name check matters when a scene is shown again over itself, as the lose screen is after
    // a video: without it the scene would remove itself in the middle of its own show.
    if (phase == engine::Phase::Will && scenes.previousName() != name()) scenes.removeScene(scenes.previousName());
    // Recorded in the Did phase, so an entry means the transition has ended. A level still fading
    // in is not in the list yet.
    if (phase == engine::Phase::Did) visits_.push_back({name(), params});
  }

private:
  // A reference to the fixture's list, so the records stay when the scene object is removed.
  std::vector<Visit>& visits_;
};

engine::AdEvent videoEvent(const char* type, bool isError = false, bool isCompletedView = false) {
  return {adServices::kVideoProvider, type, isError, isCompletedView};
}

class MenuTest : public ::testing::Test {
protected:
  // One run at a time: the engine has one running runtime.
  void start(HarnessOptions options = {}) {
    // The old harness has to go before the new one is built. Assigning the result of make_unique
    // alone would construct the second while the first still runs.
    h.reset();
    visits.clear();
    h = std::make_unique<Harness>(std::move(options));
    // Levels 1 to 20 are registered and no more, so a stored 21 has no scene of its own to open.
    for (int level = 1; level <= 20; ++level) destination("level" + std::to_string(level));
    destination("lose");
  }
  void destination(const std::string& name) {
    // The factory builds a new Destination each time it is called, and they share the fixture's
    // list, so visits add up over a whole run.
    h->rt().scenes().registerScene(name, [this] { return std::make_unique<Destination>(visits); });
  }
  // Up to the first frame in which the menu takes touches.
  void toMenu() {
    // runUntil stops short of a frame that falls exactly on the given time. The extra millisecond
    // lets the frame of 2400 ms run, and with it the end of the fade. A failed ASSERT here leaves
    // this helper, not the test that called it.
    h->runUntil(kMenuShownMs + 1);
    ASSERT_EQ(h->scene(), "menu");
    ASSERT_FALSE(h->rt().scenes().isChanging());
  }
  // Behind the game's back, once what the game stored has reached its files.
  void storeFile(const std::string& name, const std::string& content) {
    // Flushed first, so that a write still waiting cannot land later and replace the content put
    // here.
    h->rt().documents().flush();
    std::ofstream(h->dataDir() / name, std::ios::binary | std::ios::trunc) << content;
  }
  int requestsFor(const std::string& name) const {
    int n = 0;
    // Counts what was asked for, not what was shown: a request made twice counts twice even if one
    // scene appears. The comparison adds 0 or 1.
    for (const auto& [ms, scene] : h->rt().scenes().requests()) n += scene == name;
    return n;
  }
  engine::Ads& ads() { return h->rt().ads(); }

  std::unique_ptr<Harness> h;
  std::vector<Visit> visits;
};

// A whole number from 1 to 20 is taken, spaces around it included, so " 7 " opens level 7. The
// other texts (21, 0, -3, 2.5, letters, nothing) open level 1. The fallback stays in memory: the
// file must still hold the odd text afterwards.
TEST_F(MenuTest, PlayOpensTheStoredResumeLevelAndLeavesItsFileAlone) {
  struct Case {
    const char* stored;
    int level;
  } cases[] = {{"21", 1}, {"6", 6}, {"abc", 1}, {"0", 1}, {"20", 20}, {" 7 ", 7}, {"2.5", 1}, {"-3", 1}, {"", 1}};
  for (const auto& c : cases) {
    start();
    // Start-up mends a stored level that is no positive number by itself; the menu must cope on its own.
    h->runUntil(1000);
    // Written at 1000 ms, after start-up has read and mended the file and before the menu is asked
    // for at 1400 ms, so the menu is the one that meets the raw text.
    storeFile("resumeLVL.data", c.stored);
    toMenu();
    EXPECT_EQ(shell::game().resumeLVL, c.level) << '"' << c.stored << '"';
    EXPECT_EQ(shell::game().thisLevel, c.level) << '"' << c.stored << '"';
    h->tap(kCentreX, kPlayY);
    h->runFor(500);
    EXPECT_EQ(h->scene(), "level" + std::to_string(c.level)) << '"' << c.stored << '"';
    EXPECT_EQ(h->file("resumeLVL.data"), c.stored);
  }
}

// The menu reads the level to resume again at each show; a read that fails (an I/O error) keeps the level
// the game knows, and stores nothing in its place.
TEST_F(MenuTest, AReadThatFailsKeepsTheLevelToResume) {
  HarnessOptions o;
  o.files["resumeLVL.data"] = "7";
  start(o);
  h->runUntil(1000);
  h->rt().documents().injectFaults(testing_support::failOn(engine::DiskStep::Read, {"resumeLVL.data"}, EIO));
  toMenu();
  EXPECT_EQ(shell::game().resumeLVL, 7);
  h->tap(kCentreX, kPlayY);
  h->runFor(500);
  EXPECT_EQ(h->scene(), "level7");
  EXPECT_EQ(h->file("resumeLVL.data"), "7");
}

// Start-up and the menu apply different rules. "abc" and "0" are rewritten to 1 in the file, while
// 21 is a positive number and stays there; it is the menu that turns it into level 1.
TEST_F(MenuTest, StartUpMendsWhatTheMenuThenOpens) {
  struct Case {
    const char* stored;
    const char* afterStartUp;
    const char* scene;
  } cases[] = {{"21", "21", "level1"}, {"6", "6", "level6"}, {"abc", "1", "level1"}, {"0", "1", "level1"}};
  for (const auto& c : cases) {
    HarnessOptions o;
    o.files["resumeLVL.data"] = c.stored;
    start(o);
    toMenu();
    h->tap(kCentreX, kPlayY);
    h->runFor(500);
    EXPECT_EQ(h->scene(), c.scene) << c.stored;
    EXPECT_EQ(h->file("resumeLVL.data"), c.afterStartUp) << c.stored;
  }
}

TEST_F(MenuTest, TwoQuickPressesOnPlayChangeTheSceneOnceAndPlayWorksAgainOnTheNextVisit) {
  start();
  toMenu();
  // Two taps with no frame between them, then a third one frame later while the 400 ms fade is
  // running. Together they may make a single request.
  h->tap(kCentreX, kPlayY);
  h->tap(kCentreX, kPlayY);
  h->runFor(kFrameMs);
  h->tap(kCentreX, kPlayY);
  h->runFor(1000);
  EXPECT_EQ(requestsFor("level1"), 1);
  ASSERT_EQ(h->scene(), "level1");

  // Back to the menu to show that the block on further presses ends with the visit and does not
  // outlast it.
  h->rt().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  ASSERT_EQ(h->scene(), "menu");
  h->tap(kCentreX, kPlayY);
  h->runFor(500);
  EXPECT_EQ(requestsFor("level1"), 2);
  EXPECT_EQ(h->scene(), "level1");
}

TEST_F(MenuTest, FromStartUpTheMenuTakesPlayRightAfterItsFadeAndOpensTheLevel400MsLater) {
  start();
  h->runUntil(kMenuShownMs);
  EXPECT_TRUE(h->rt().scenes().isChanging()) << "the menu's fade ends in the frame of 2400 ms";
  toMenu();
  const double pressedAt = h->now();
  h->tap(kCentreX, kPlayY);
  // Stops just before the frame in which the 400 ms fade ends, so no Did has been recorded. One
  // millisecond more lets that frame run.
  h->runUntil(pressedAt + 400);
  EXPECT_TRUE(visits.empty()) << "the level's fade is still running";
  h->runUntil(pressedAt + 400 + 1);
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].scene, "level1");
  EXPECT_EQ(h->scene(), "level1");
  const auto& requests = h->rt().scenes().requests();
  // The menu is the second request and the level the third, so the press added exactly one.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1], std::make_pair(1400.0, std::string("menu")));
  EXPECT_DOUBLE_EQ(requests[2].first, pressedAt);
  EXPECT_EQ(h->rt().scenes().loaded("menu"), nullptr) << "the level removes the menu once it is shown";
}

TEST_F(MenuTest, ButtonsStepByTheInterfaceScale) {
  struct Case {
    bool tablet;
    double scale, step;
  } cases[] = {{false, 1.2, 75}, {true, 1, 73}};
  // The step is 63 + 10 × scale: 75 at scale 1.2 and 73 at scale 1. On the tablet the buttons
  // therefore stand at 263, 336 and 409, with the first one unmoved.
  for (const auto& c : cases) {
    HarnessOptions o;
    if (c.tablet) {
      o.device = true;
      o.model = "Pixel Tablet";
      o.inches = {{10, 6}};
    }
    start(o);
    toMenu();
    std::vector<buttons::Button*> found;
    // Picks the buttons out by type. The index used below relies on the view holding them from top
    // to bottom: settings, play, exit.
    for (const auto& child : h->rt().scenes().current()->view().children())
      if (auto* b = dynamic_cast<buttons::Button*>(child.get())) found.push_back(b);
    ASSERT_EQ(found.size(), 3u);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_DOUBLE_EQ(found[i]->x, kCentreX);
      EXPECT_DOUBLE_EQ(found[i]->y, kSettingsY + c.step * static_cast<double>(i)) << "button " << i;
      EXPECT_DOUBLE_EQ(found[i]->xScale, c.scale);
      EXPECT_DOUBLE_EQ(found[i]->yScale, c.scale);
    }
  }
}

// No Destination stands in for the settings, so this opens the scene the game registers itself,
// and the menu must be unloaded once it is shown.
TEST_F(MenuTest, SettingsButtonOpensTheSettings) {
  start();
  toMenu();
  h->tap(kCentreX, kSettingsY);
  h->runFor(500);
  EXPECT_EQ(h->scene(), "settings");
  EXPECT_EQ(h->rt().scenes().loaded("menu"), nullptr);
}

TEST_F(MenuTest, ExitAsksAndYesQuitsOneSecondLater) {
  start();
  toMenu();
  h->tap(kCentreX, kExitY);
  const auto* alert = h->rt().dialogs().openAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Quit Game?");
  EXPECT_EQ(alert->message, "Are you sure you want to exit this game?");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Yes", "No"}));

  // Answers count from 1, so 2 is "No". The 2000 ms after it are twice the delay of a "Yes", long
  // enough for a wrongly started exit to show.
  h->rt().dialogs().answer(2);
  h->runFor(2000);
  EXPECT_FALSE(h->rt().native().exitRequested());
  EXPECT_EQ(h->scene(), "menu");

  h->tap(kCentreX, kExitY);
  h->rt().dialogs().answer(1);
  const double answeredAt = h->now();
  // Just short of the frame in which the delay of 1000 ms runs out; the exit must not have been
  // asked for yet.
  h->runUntil(answeredAt + 1000);
  EXPECT_FALSE(h->rt().native().exitRequested());
  h->runUntil(answeredAt + 1000 + 1);
  EXPECT_TRUE(h->rt().native().exitRequested());
}

TEST_F(MenuTest, TheBackKeyAnswersTheExitQuestionNoAndAsksNothingOfItsOwn) {
  start();
  toMenu();
  h->tap(kCentreX, kExitY);
  ASSERT_TRUE(h->rt().dialogs().isOpen());
  h->key("escape");
  EXPECT_FALSE(h->rt().dialogs().isOpen());
  EXPECT_EQ(h->rt().dialogs().queued(), 0u);
  h->runFor(2000);
  EXPECT_FALSE(h->rt().native().exitRequested());
  EXPECT_EQ(h->scene(), "menu");
}

// On this device the process itself ends, so the run has to happen in a child process. The harness
// is local to the statement for the same reason, and the fixture is not used.
TEST(MenuOnApple, YesEndsTheProcessOneSecondLater) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both ends of the delay are checked. "still running" must reach stderr, which fails if the
  // process ends before the 1000 ms are up, and the exit code must be 0, which fails if the
  // process lives on and reaches exit(3).
  EXPECT_EXIT(
      {
        HarnessOptions o;
        o.device = true;
        o.model = "iPhone14,2";
        Harness h(o);
        h.runUntil(kMenuShownMs + 1);
        h.tap(kCentreX, kExitY);
        h.rt().dialogs().answer(1);
        const double answeredAt = h.now();
        h.runUntil(answeredAt + 1000);
        std::fprintf(stderr, "still running\n");
        h.runUntil(answeredAt + 1000 + 1);
        std::fprintf(stderr, "not ended\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "still running");
}

TEST_F(MenuTest, MenuRemovesTheVolumeDisplayWhenItGoes) {
  start();
  toMenu();
  h->key("+");
  // Makes sure the key press did bring the display up; otherwise the checks after the scene change
  // would pass with nothing to remove.
  ASSERT_TRUE(common_libs::barra_volumen());
  h->tap(kCentreX, kSettingsY);
  h->runFor(500);
  EXPECT_FALSE(common_libs::barra_volumen());
  EXPECT_FALSE(common_libs::skin());
}

TEST_F(MenuTest, BannerOnEveryVisitWhileAdsAreShown) {
  struct Case {
    const char* showAds;
    bool shown;
  } cases[] = {{"true", true}, {"false", false}};
  for (const auto& c : cases) {
    HarnessOptions o;
    o.files["show_ads.data"] = c.showAds;
    start(o);
    h->runUntil(1000);
    // At 1000 ms the menu has not been asked for, so a banner here would come from start-up.
    EXPECT_FALSE(ads().bannerShown());
    toMenu();
    EXPECT_EQ(ads().bannerShown(), c.shown) << c.showAds;
    // Nothing in the game takes it away; the next visit shows it again.
    ads().hide();
    h->tap(kCentreX, kSettingsY);
    h->runFor(500);
    h->rt().scenes().gotoScene("menu");
    h->runFor(100);
    EXPECT_EQ(ads().bannerShown(), c.shown) << c.showAds;
  }
}

TEST_F(MenuTest, AFailedBannerIsShownAgainAtOnceOnTheCurrentNetwork) {
  start();
  toMenu();
  ads().hide();
  // The listener is called directly and no frame runs before the check, so the banner must come
  // back inside the call.
  adServices::onBannerAdEvent({adServices::kBannerProvider, "failed", true});
  EXPECT_TRUE(ads().bannerShown()) << "shown again within the listener";

  // No network is chosen first: on the video network there is no banner to show.
  ads().hide();
  ads().setCurrentProvider(adServices::kVideoProvider);
  adServices::onBannerAdEvent({adServices::kBannerProvider, "failed", true});
  EXPECT_FALSE(ads().bannerShown());
  EXPECT_EQ(ads().currentProvider(), adServices::kVideoProvider);

  ads().setCurrentProvider(adServices::kBannerProvider);
  // Events without an error are accepted but show nothing; the banner stays hidden from the step
  // before.
  for (const char* type : {"init", "shown"}) {
    EXPECT_TRUE(adServices::onBannerAdEvent({adServices::kBannerProvider, type, false})) << type;
    EXPECT_FALSE(ads().bannerShown()) << type;
  }
}

TEST_F(MenuTest, ABannerThatKeepsFailingIsAskedForAgainEveryTime) {
  HarnessOptions o;
  o.adsFail = "banner";
  start(o);
  toMenu();
  int failures = 0;
  // Counts the failures and hands each one on to the game's own listener, so the chain of retries
  // goes on as it would without the test.
  ads().init(adServices::kBannerProvider, adServices::kBannerAdUnitId, [&](const engine::AdEvent& e) {
    failures += e.isError;
    return adServices::onBannerAdEvent(e);
  });
  h->runFor(10 * kFrameMs);
  // One show per delivery of the failure before it, each delivered on the next frame.
  EXPECT_GE(failures, 9);
  EXPECT_LE(failures, 10);
}

TEST_F(MenuTest, ACompletedViewPaysOnceWithinTheGuardAndAgainAfterIt) {
  start();
  toMenu();
  // The lose screen is made current first, so that the rewards below have to show it again over
  // itself.
  h->rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  ads().hide();
  // A balance other than zero tells adding from setting: 1000 + 50000 gives 51000, and the second
  // payment 101000.
  shell::game().karmaPoints = 1000;

  const double first = h->now();
  EXPECT_TRUE(adServices::onVideoAdEvent(videoEvent("adView", false, true)));
  EXPECT_EQ(shell::game().karmaPoints, 51000);
  EXPECT_EQ(h->file("karmaPoints.data"), "51000");
  EXPECT_TRUE(ads().bannerShown());
  EXPECT_EQ(adServices::flag_video(), 1);
  storeFile("karmaPoints.data", "untouched");  // shows whether it is written again

  h->runUntil(first + 2000);
  ads().hide();
  // A second view inside the guard pays nothing and does not prolong it. Counted anew from 2000 ms
  // it would last until 5000, yet the flag is 0 right after 3000.
  adServices::onVideoAdEvent(videoEvent("adView", false, true));
  EXPECT_EQ(shell::game().karmaPoints, 51000);
  EXPECT_EQ(h->file("karmaPoints.data"), "untouched");
  EXPECT_TRUE(ads().bannerShown()) << "the banner follows even when nothing is paid";
  h->runFor(kFrameMs);

  // The guard runs out in the frame of its 3000 ms.
  h->runUntil(first + 3000);
  EXPECT_EQ(adServices::flag_video(), 1);
  h->runUntil(first + 3000 + 1);
  EXPECT_EQ(adServices::flag_video(), 0);
  adServices::onVideoAdEvent(videoEvent("adView", false, true));
  EXPECT_EQ(shell::game().karmaPoints, 101000);
  EXPECT_EQ(h->file("karmaPoints.data"), "101000");
  h->runFor(kFrameMs);

  // The lose screen, current all along, was shown again with the reward each time.
  EXPECT_EQ(requestsFor("lose"), 4);
  ASSERT_EQ(visits.size(), 4u);
  // Starts at 1 because the first visit is the test's own and carries no backFromVideo.
  for (std::size_t i = 1; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].scene, "lose");
    EXPECT_EQ(engine::lookup(visits[i].params, "backFromVideo"), engine::Value(true));
  }
}

TEST_F(MenuTest, WithoutAdsAViewPaysAndLeadsToTheLoseScreenWithoutABanner) {
  HarnessOptions o;
  o.files["show_ads.data"] = "false";
  start(o);
  toMenu();
  adServices::onVideoAdEvent(videoEvent("adView", false, true));
  h->runFor(500);
  EXPECT_EQ(shell::game().karmaPoints, 50000);
  EXPECT_FALSE(ads().bannerShown());
  EXPECT_EQ(h->scene(), "lose");
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(engine::lookup(visits[0].params, "backFromVideo"), engine::Value(true));
}

// The two views are about 1000 ms apart, well inside the 3000 ms guard. The second pays, giving
// 100000, because the menu shown between them has set the flag back to 0.
TEST_F(MenuTest, EveryMenuShowEndsTheGuard) {
  start();
  toMenu();
  adServices::onVideoAdEvent(videoEvent("adView", false, true));
  h->runFor(500);
  h->rt().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  h->runFor(500);
  EXPECT_EQ(adServices::flag_video(), 0);
  adServices::onVideoAdEvent(videoEvent("adView", false, true));
  EXPECT_EQ(shell::game().karmaPoints, 100000);
}

TEST_F(MenuTest, OtherVideoEventsChangeNothing) {
  // What pays is the completed view, not the event's type: a plain "adView" does nothing. The
  // failed "adStart" is left out because it does have an effect, the later try tested below.
  const engine::AdEvent events[] = {videoEvent("adView"), videoEvent("adStart"), videoEvent("adEnd"),
                                    videoEvent("adEnd", true), videoEvent("init"), videoEvent("adView", true)};
  for (const auto& e : events) {
    start();
    toMenu();
    ads().hide();
    const auto requests = h->rt().scenes().requests().size();
    // The number of timers would give away a guard or a retry that was started without any other
    // visible change.
    const auto timers = engine::core().timers.size();
    EXPECT_TRUE(adServices::onVideoAdEvent(e)) << e.type;
    EXPECT_EQ(shell::game().karmaPoints, 0) << e.type;
    EXPECT_EQ(h->rt().scenes().requests().size(), requests) << e.type;
    EXPECT_EQ(engine::core().timers.size(), timers) << e.type;
    EXPECT_FALSE(ads().bannerShown()) << e.type;
  }
}

TEST_F(MenuTest, AWatchedVideoPaysThroughTheListenersTheMenuSetUp) {
  start();
  toMenu();
  h->tap(kCentreX, kPlayY);
  h->runFor(1000);
  ASSERT_EQ(h->rt().scenes().loaded("menu"), nullptr) << "the menu is gone before the video ends";
  ads().setCurrentProvider(adServices::kVideoProvider);
  ads().show("interstitial");
  // The length of the video, then 500 ms for the change to the lose screen.
  h->runFor(engine::Ads::kVideoSeconds * 1000 + 500);
  EXPECT_EQ(shell::game().karmaPoints, 50000);
  EXPECT_EQ(h->file("karmaPoints.data"), "50000");
  EXPECT_EQ(h->scene(), "lose");
  // The video network has no banner to show, so the listener must have switched back before it
  // asked for one.
  EXPECT_EQ(ads().currentProvider(), adServices::kBannerProvider);
  EXPECT_TRUE(ads().bannerShown());
}

TEST_F(MenuTest, AVideoThatFailsToStartIsShownAgainTwoSecondsLater) {
  HarnessOptions o;
  o.adsFail = "video-start";
  start(o);
  toMenu();
  ads().setCurrentProvider(adServices::kVideoProvider);
  ads().show("interstitial");
  const double failedAt = h->now();  // the failure arrives in the frame about to run
  // The two seconds count from the failure, which arrives a frame after the show, so at this point
  // the retry is still one frame away.
  h->runUntil(failedAt + 2000);
  EXPECT_FALSE(ads().videoPlaying());
  h->runFor(kFrameMs);
  EXPECT_TRUE(ads().videoPlaying());
  // The retry lets the back key close the video: no reward then.
  h->key("back");
  h->runFor(500);
  EXPECT_FALSE(ads().videoPlaying());
  // A video closed early ends without a completed view, so neither the balance nor the scene
  // changes.
  EXPECT_EQ(shell::game().karmaPoints, 0);
  EXPECT_EQ(h->scene(), "menu");
}

TEST_F(MenuTest, EveryFailedStartSchedulesOneMoreTry) {
  HarnessOptions o;
  o.adsFail = "no-video";
  start(o);
  toMenu();
  std::vector<double> failures;
  ads().init(adServices::kVideoProvider, adServices::kVideoAppId, [&](const engine::AdEvent& e) {
    if (e.type == "adStart" && e.isError) failures.push_back(h->now());
    return adServices::onVideoAdEvent(e);
  });
  ads().setCurrentProvider(adServices::kVideoProvider);
  ads().show("interstitial");
  h->runFor(7000);
  // Failures come at about 0, 2, 4 and 6 seconds, and the next would fall after the 7 seconds.
  // Were two tries scheduled for each failure, the count would double every round.
  ASSERT_EQ(failures.size(), 4u);
  // A gap is the 2000 ms wait plus the frame that delivers the failure, about 2033 ms, so the
  // tolerance of one and a half frames (50 ms) covers it.
  for (std::size_t i = 1; i < failures.size(); ++i) EXPECT_NEAR(failures[i] - failures[i - 1], 2000, 1.5 * kFrameMs);
}

}  // namespace
