#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/ads.hpp"
#include "engine/platform/dialogs.hpp"
#include "engine/platform/native.hpp"
#include "tests/support/engine/display_fixture.hpp"

using namespace engine;
using testing_support::DisplayFixture;

namespace {

// Size of the content area; the scene rectangle fills it, so a tap at any point inside reaches the
// scene unless something lies above.
constexpr double kW = 1425, kH = 900;

// The engine's services over a display, with a full-screen scene object below that counts the touches begun on it.
struct Platform : DisplayFixture {
  // Built from the display and input of the base fixture, which are therefore ready before it.
  Dialogs dialogs{display, input, kW, kH};
  std::shared_ptr<Rect> scene;
  int sceneTouches = 0;

  // Silences the log and drops errors left by earlier tests, so a count of logged errors starts
  // from zero for each fixture. The scene handler captures `this`, so a fixture must not be copied
  // or moved.
  Platform() {
    setLogQuiet(true);
    clearLoggedErrors();
    scene = display.newRect(&display.sceneLayer(), kW / 2, kH / 2, kW, kH);
    scene->touch = [this](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) ++sceneTouches;
      return true;
    };
  }

  // Searches the system layer only, where alerts and ads are drawn; null means that the object is
  // not on screen.
  std::shared_ptr<DisplayObject> find(const std::string& name) { return findByName(display.systemLayer(), name); }
  // The object must be on screen, since the result of the search is used unchecked.
  Point centreOf(const std::string& name) {
    const auto b = find(name)->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // Begins and ends at one point with no frame between, which a button takes as a click.
  void tap(Point p) {
    input.touch(TouchPhase::Began, p.x, p.y);
    input.touch(TouchPhase::Ended, p.x, p.y);
  }
  void tap(const std::string& name) { tap(centreOf(name)); }
  // Counts from the current time, so calls can follow one another without adding up times.
  void runFor(double ms) { runUntil(core.nowMs() + ms); }
};

// ---------------------------------------------------------------- dialogs

struct Quit : Platform {
  // The two flags start as true, the failing value, so a callback that never runs cannot pass for
  // one that found the dialog gone.
  std::vector<int> answers;
  bool openDuringCallback = true;
  bool drawnDuringCallback = true;
  void ask(const std::string& title = "Quit game") {
    dialogs.showAlert(title, "Do you want to Leave the Game?", {"Yes", "No"}, [this](int index) {
      answers.push_back(index);
      openDuringCallback = dialogs.isOpen();
      drawnDuringCallback = find("alert") != nullptr;
    });
  }
};

TEST(Dialogs, AnAnswerCallsBackWithItsIndexAfterTheDialogIsGone) {
  Quit q;
  q.ask();
  ASSERT_TRUE(q.dialogs.isOpen());
  ASSERT_TRUE(q.find("alert"));
  EXPECT_TRUE(q.dialogs.answer(2));
  EXPECT_EQ(q.answers, std::vector<int>{2});
  EXPECT_FALSE(q.openDuringCallback);
  EXPECT_FALSE(q.drawnDuringCallback);
  EXPECT_FALSE(q.dialogs.isOpen());
  EXPECT_FALSE(q.find("alert"));
}

TEST(Dialogs, AnswersThatNoButtonTakesAreRefused) {
  Quit q;
  EXPECT_FALSE(q.dialogs.answer(1)) << "no dialog is open";
  q.ask();
  // Buttons are numbered from 1, so with two of them 0 and 3 lie just outside the range. A refused
  // answer must leave the dialog open and call nobody.
  for (int index : {0, -1, 3}) {
    EXPECT_FALSE(q.dialogs.answer(index)) << index;
    EXPECT_TRUE(q.dialogs.isOpen()) << index;
  }
  EXPECT_TRUE(q.answers.empty());
}

TEST(Dialogs, AClickOnAButtonAnswersWithThatButton) {
  for (int index : {1, 2}) {
    Quit q;
    q.ask();
    q.tap("alertButton" + std::to_string(index));
    EXPECT_EQ(q.answers, std::vector<int>{index});
    EXPECT_FALSE(q.dialogs.isOpen());
  }
}

TEST(Dialogs, ATouchThatLeavesTheButtonBeforeItEndsIsNoClick) {
  Quit q;
  q.ask();
  const Point on = q.centreOf("alertButton1");
  // The touch begins on the button and ends at 20, 20, outside the panel. Where it ends decides,
  // and the dialog stays open for another try.
  q.input.touch(TouchPhase::Began, on.x, on.y);
  q.input.touch(TouchPhase::Moved, 20, 20);
  q.input.touch(TouchPhase::Ended, 20, 20);
  EXPECT_TRUE(q.answers.empty());
  EXPECT_TRUE(q.dialogs.isOpen());
}

TEST(Dialogs, TouchesDoNotReachTheSceneWhileADialogIsOpen) {
  Quit q;
  q.ask();
  q.tap(Point{20, 20});             // on the dimmed screen
  q.tap(q.centreOf("alertTitle"));  // on the panel
  EXPECT_EQ(q.sceneTouches, 0);
  // Once the dialog is gone the same tap counts, which shows that the zero above came from the
  // dialog and not from a scene that cannot be touched.
  q.dialogs.answer(2);
  q.tap(Point{20, 20});
  EXPECT_EQ(q.sceneTouches, 1);
}

TEST(Dialogs, ASecondAlertWaitsForTheFirstToBeAnswered) {
  Platform p;
  std::vector<std::string> log;
  p.dialogs.showAlert("First", "", {"OK"}, [&](int i) { log.push_back("first " + std::to_string(i)); });
  p.dialogs.showAlert("Second", "", {"A", "B"}, [&](int i) { log.push_back("second " + std::to_string(i)); });
  ASSERT_EQ(p.dialogs.openAlert()->title, "First");
  // Only waiting alerts are counted, not the open one.
  EXPECT_EQ(p.dialogs.queued(), 1u);
  EXPECT_FALSE(p.dialogs.answer(2)) << "the first alert has one button";
  // The answer opens the waiting alert before it returns; no frame is needed in between.
  p.dialogs.answer(1);
  ASSERT_TRUE(p.dialogs.isOpen());
  EXPECT_EQ(p.dialogs.openAlert()->title, "Second");
  p.tap("alertButton2");
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 2"}));
  EXPECT_FALSE(p.dialogs.isOpen());
  EXPECT_FALSE(p.find("alert"));
}

TEST(Dialogs, TheBackKeyReleasedAnswersWithTheLastButton) {
  const struct {
    std::vector<std::string> buttons;
    KeyEvent key;
    int answer;  // 0: the key is not the dialog's
  } cases[] = {
      {{"Yes", "No"}, {"escape", KeyPhase::Up}, 2},
      {{"Yes", "No"}, {"back", KeyPhase::Up}, 2},
      {{"OK"}, {"escape", KeyPhase::Up}, 1},
      {{"Yes", "No"}, {"escape", KeyPhase::Down}, 0},
      {{"Yes", "No"}, {"m", KeyPhase::Up}, 0},
  };
  for (const auto& c : cases) {
    const std::string what = c.key.keyName + " " + phaseName(c.key.phase) + " on " + std::to_string(c.buttons.size());
    Platform p;
    std::vector<int> answers;
    p.dialogs.showAlert("Quit game", "", c.buttons, [&answers](int i) { answers.push_back(i); });
    EXPECT_EQ(p.dialogs.onKey(c.key), c.answer != 0) << what;
    EXPECT_EQ(answers, c.answer ? std::vector<int>{c.answer} : std::vector<int>{}) << what;
    EXPECT_EQ(p.dialogs.isOpen(), c.answer == 0) << what;
  }
  Platform idle;
  EXPECT_FALSE(idle.dialogs.onKey({"escape", KeyPhase::Up})) << "no dialog takes the key";
}

TEST(Dialogs, TextsAndButtonsStayInsideThePanel) {
  const std::string longMessage =
      "This message is far too long for a single line of the panel, so it has to be wrapped onto several lines "
      "that each fit, and one word is Supercalifragilisticexpialidociouslylongerthanthepanelitself.";
  const struct {
    std::vector<std::string> buttons;
    std::size_t shown;
  } cases[] = {{{"OK"}, 1}, {{"Yes", "No"}, 2}, {{"Rate now", "Later", "Never ask me again, please"}, 3}, {{}, 1}};
  for (const auto& c : cases) {
    Platform p;
    p.dialogs.showAlert("Thanks but you already rated us ;)", longMessage, c.buttons, [](int) {});
    const auto layer = std::static_pointer_cast<Group>(p.find("alert"));
    ASSERT_TRUE(layer);
    // Under everything else: the dimmed screen, then the panel.
    const auto& children = layer->children();
    const auto panel = children[1]->contentBounds();
    std::string wrapped;
    std::vector<DisplayObject::Bounds> buttons;
    std::vector<std::pair<std::string, DisplayObject::Bounds>> labels;
    for (std::size_t i = 2; i < children.size(); ++i) {
      const auto& child = *children[i];
      const auto b = child.contentBounds();
      EXPECT_GE(b.xMin, panel.xMin) << child.name;
      EXPECT_LE(b.xMax, panel.xMax) << child.name;
      EXPECT_GE(b.yMin, panel.yMin) << child.name;
      EXPECT_LE(b.yMax, panel.yMax) << child.name;
      if (child.name == "alertMessage") wrapped += (wrapped.empty() ? "" : " ") + static_cast<const Text&>(child).text();
      if (child.name.starts_with("alertButton")) buttons.push_back(b);
      if (child.name.empty()) labels.emplace_back(static_cast<const Text&>(child).text(), b);
    }
    EXPECT_EQ(wrapped, longMessage) << "no word is lost in the wrapping";
    ASSERT_EQ(buttons.size(), c.shown);
    ASSERT_EQ(labels.size(), c.shown);
    for (std::size_t i = 1; i < buttons.size(); ++i) EXPECT_LT(buttons[i - 1].xMax, buttons[i].xMin);
    for (const auto& label : labels) {
      const auto& t = label.second;
      const bool insideOne = std::any_of(buttons.begin(), buttons.end(), [&t](const auto& b) {
        return t.xMin >= b.xMin && t.xMax <= b.xMax && t.yMin >= b.yMin && t.yMax <= b.yMax;
      });
      EXPECT_TRUE(insideOne) << label.first;
    }
  }
}

TEST(Dialogs, ButtonsBeyondThreeAreDroppedWithAnError) {
  Platform p;
  p.dialogs.showAlert("Many", "", {"1", "2", "3", "4"}, [](int) {});
  EXPECT_EQ(p.dialogs.openAlert()->buttons.size(), 3u);
  // The fourth button must be gone for answers too, not just from the list. The first three stay
  // usable and the loss is logged once.
  EXPECT_FALSE(p.dialogs.answer(4));
  EXPECT_EQ(loggedErrors().size(), 1u);
}

// ---------------------------------------------------------------- ads

// The names an app gives its two networks.
const std::string kBannerNet = "strip-ads", kVideoNet = "video-ads";

// Adds ads on top of the platform, with a setting that makes a chosen kind of ad fail. The base is
// built first, so the display and input handed over already exist.
struct AdsPlatform : Platform {
  std::unique_ptr<Ads> ads;
  std::vector<AdEvent> events;
  explicit AdsPlatform(AdsFailure failure = AdsFailure::None)
      : ads(std::make_unique<Ads>(display, input, kW, kH, AdNetworkNames{kBannerNet, kVideoNet}, failure)) {}
  // The listener keeps `this` and appends to the events, so it must not be called after the
  // fixture is gone.
  Ads::Listener recorder() {
    return [this](const AdEvent& e) {
      events.push_back(e);
      return true;
    };
  }
  // Both networks as the game sets them up, the given one current, and their "init" events delivered.
  void setUp(const std::string& current) {
    // Both init calls only queue their events. The frame delivers them and the clearing drops
    // them, so a test that starts from here sees just the events it causes itself.
    ads->init(kVideoNet, "app.id", recorder());
    ads->init(kBannerNet, "unit.id", recorder());
    ads->setCurrentProvider(current);
    frame();
    events.clear();
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.type);
    return out;
  }
};

TEST(Ads, InitReportsOnTheEventLoopNotFromInsideTheCall) {
  AdsPlatform a;
  a.ads->init(kVideoNet, "app.id", a.recorder());
  EXPECT_TRUE(a.events.empty());
  a.frame();
  ASSERT_EQ(a.events.size(), 1u);
  EXPECT_EQ(a.events[0].provider, kVideoNet);
  EXPECT_EQ(a.events[0].type, "init");
  EXPECT_FALSE(a.events[0].isError);
}

TEST(Ads, AVideoWatchedToTheEndStartsViewsCompletedAndEnds) {
  AdsPlatform a;
  a.setUp(kVideoNet);
  // Setting up has already run a frame, so the length of the video is measured from this moment
  // and not from zero.
  const double start = a.core.nowMs();
  a.ads->show("interstitial");
  EXPECT_TRUE(a.events.empty()) << "nothing is delivered from inside the show";
  ASSERT_TRUE(a.ads->videoPlaying());
  EXPECT_EQ(static_cast<Text&>(*a.find("adVideoCountdown")).text(), std::to_string(Ads::kVideoSeconds));
  a.tap(Point{kW / 2, kH / 2});
  EXPECT_EQ(a.sceneTouches, 0) << "the video covers the scene";

  // Stops 100 ms before the end: the countdown still shows 1, as it rounds the remaining time up,
  // and only the start has been reported.
  a.runUntil(start + Ads::kVideoSeconds * 1000 - 100);
  EXPECT_EQ(a.types(), std::vector<std::string>{"adStart"});
  EXPECT_EQ(static_cast<Text&>(*a.find("adVideoCountdown")).text(), "1");
  // Passes the end by 100 ms. The completed view has to come before the end, and it alone carries
  // the completed flag.
  a.runFor(200);
  EXPECT_EQ(a.types(), (std::vector<std::string>{"adStart", "adView", "adEnd"}));
  for (const auto& e : a.events) {
    EXPECT_EQ(e.provider, kVideoNet);
    EXPECT_FALSE(e.isError);
    EXPECT_EQ(e.isCompletedView, e.type == "adView") << e.type;
  }
  EXPECT_FALSE(a.ads->videoPlaying());
  EXPECT_FALSE(a.find("adVideo"));
  a.tap(Point{kW / 2, kH / 2});
  EXPECT_EQ(a.sceneTouches, 1);
}

TEST(Ads, AVideoClosedEarlyOnlyStartsAndEnds) {
  enum class Close { Button, BackKey, EscapeKey };
  for (Close how : {Close::Button, Close::BackKey, Close::EscapeKey}) {
    AdsPlatform a;
    a.setUp(kVideoNet);
    // The option is needed for the two keys to close the video; the button is tried under the same
    // setting.
    a.ads->show("interstitial", {.backKeyCloses = true});
    a.runFor(1000);
    switch (how) {
      case Close::Button: a.tap("adVideoClose"); break;
      case Close::BackKey: EXPECT_TRUE(a.ads->onKey({"back", KeyPhase::Up})); break;
      case Close::EscapeKey: EXPECT_TRUE(a.ads->onKey({"escape", KeyPhase::Up})); break;
    }
    EXPECT_FALSE(a.ads->videoPlaying());
    // Runs past the moment at which the video would have ended by itself, to catch a late view or
    // a second end from a video that was closed.
    a.runFor(Ads::kVideoSeconds * 1000);
    EXPECT_EQ(a.types(), (std::vector<std::string>{"adStart", "adEnd"})) << static_cast<int>(how);
    for (const auto& e : a.events) EXPECT_FALSE(e.isCompletedView || e.isError);
  }
}

TEST(Ads, TheBackKeyLeavesOtherVideosAndKeysAlone) {
  const struct {
    bool backKeyCloses;
    KeyEvent key;
  } cases[] = {
      {false, {"back", KeyPhase::Up}},
      {true, {"back", KeyPhase::Down}},
      {true, {"m", KeyPhase::Up}},
  };
  for (const auto& c : cases) {
    AdsPlatform a;
    a.setUp(kVideoNet);
    a.ads->show("interstitial", {.backKeyCloses = c.backKeyCloses});
    EXPECT_FALSE(a.ads->onKey(c.key)) << c.key.keyName << " " << phaseName(c.key.phase);
    EXPECT_TRUE(a.ads->videoPlaying());
  }
  AdsPlatform idle;
  EXPECT_FALSE(idle.ads->onKey({"back", KeyPhase::Up})) << "no video";
}

TEST(Ads, AVideoThatFailsToStartReportsAnErrorAndPlaysNothing) {
  for (AdsFailure failure : {AdsFailure::VideoStart, AdsFailure::NoVideo}) {
    AdsPlatform a(failure);
    a.setUp(kVideoNet);
    a.ads->show("interstitial");
    EXPECT_FALSE(a.ads->videoPlaying());
    a.runFor(Ads::kVideoSeconds * 1000 + 100);
    // A failed start is reported as a start event with the error flag, and no end follows it. A
    // listener waiting for the end alone would wait forever.
    ASSERT_EQ(a.types(), std::vector<std::string>{"adStart"});
    EXPECT_TRUE(a.events[0].isError);
  }
}

TEST(Ads, UnderVideoStartFailureTheRetryPlays) {
  AdsPlatform a(AdsFailure::VideoStart);
  a.setUp(kVideoNet);
  // This failure shows only when the video is started, so availability still says yes beforehand.
  EXPECT_TRUE(a.ads->isAvailable("interstitial"));
  a.ads->show("interstitial");
  a.runFor(2000);
  // The failure is used up by the first show, so this one plays and can be closed like any other
  // video.
  a.ads->show("interstitial", {.backKeyCloses = true});
  EXPECT_TRUE(a.ads->videoPlaying());
  EXPECT_TRUE(a.ads->onKey({"back", KeyPhase::Up}));
  a.frame();
  EXPECT_EQ(a.types(), (std::vector<std::string>{"adStart", "adStart", "adEnd"}));
  EXPECT_TRUE(a.events[0].isError);
  EXPECT_FALSE(a.events[1].isError);
}

// Availability needs an initialised network that is current and carries the kind asked for. With
// the missing-video and banner failures it is already false here, while the start failure leaves
// it true until a show is tried.
TEST(Ads, AvailabilityFollowsTheCurrentNetworkAndTheFailureSetting) {
  const struct {
    AdsFailure failure;
    std::string current;
    bool banner, video;
  } cases[] = {
      {AdsFailure::None, kVideoNet, false, true},
      {AdsFailure::None, kBannerNet, true, false},
      {AdsFailure::NoVideo, kVideoNet, false, false},
      {AdsFailure::VideoStart, kVideoNet, false, true},
      {AdsFailure::Banner, kBannerNet, false, false},
  };
  for (const auto& c : cases) {
    AdsPlatform a(c.failure);
    EXPECT_FALSE(a.ads->isAvailable("interstitial")) << "nothing is initialised yet";
    a.setUp(c.current);
    EXPECT_EQ(a.ads->isAvailable("banner"), c.banner) << c.current << " " << static_cast<int>(c.failure);
    EXPECT_EQ(a.ads->isAvailable("interstitial"), c.video) << c.current << " " << static_cast<int>(c.failure);
  }
}

TEST(Ads, TheBannerIsAStripAtItsPlaceBelowDialogs) {
  AdsPlatform a;
  a.setUp(kBannerNet);
  // The alert is opened before the banner on purpose: the banner must go beneath it although it is
  // added later.
  a.dialogs.showAlert("Quit Game?", "Are you sure you want to exit this game?", {"Yes", "No"}, [](int) {});
  a.ads->show("banner", {.x = 0, .y = 0});
  ASSERT_TRUE(a.ads->bannerShown());
  const auto b = a.find("adBanner")->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 0);
  EXPECT_DOUBLE_EQ(b.yMin, 0);
  // A reference to the live list, so the count further down sees the banner's later changes. The
  // front of the list is drawn lowest.
  const auto& layers = a.display.systemLayer().children();
  EXPECT_EQ(layers.front()->name, "adBanner");
  EXPECT_EQ(layers.back()->name, "alert");
  a.frame();
  ASSERT_EQ(a.types(), std::vector<std::string>{"shown"});
  EXPECT_FALSE(a.events[0].isError);

  // Shown again it moves rather than doubles; hidden it is gone.
  a.ads->show("banner", {.x = 40, .y = 700});
  EXPECT_EQ(a.find("adBanner")->contentBounds().yMin, 700);
  EXPECT_EQ(std::count_if(layers.begin(), layers.end(), [](const auto& l) { return l->name == "adBanner"; }), 1);
  a.ads->hide();
  EXPECT_FALSE(a.ads->bannerShown());
  EXPECT_FALSE(a.find("adBanner"));
}

TEST(Ads, AFailingBannerReportsAnErrorAndShowsNothing) {
  AdsPlatform a(AdsFailure::Banner);
  a.setUp(kBannerNet);
  // Nothing appears and nothing is reported inside the call; the error comes with the next frame,
  // like any other ad event.
  a.ads->show("banner", {.x = 0, .y = 0});
  EXPECT_FALSE(a.ads->bannerShown());
  EXPECT_TRUE(a.events.empty());
  a.frame();
  ASSERT_EQ(a.events.size(), 1u);
  EXPECT_EQ(a.events[0].provider, kBannerNet);
  EXPECT_TRUE(a.events[0].isError);
  EXPECT_FALSE(a.find("adBanner"));
}

TEST(Ads, AListenerThatShowsAgainIsHeardOnTheNextFrameOnly) {
  // The game shows a failed banner again at once from its listener: that must not loop within one frame.
  AdsPlatform a(AdsFailure::Banner);
  int failures = 0;
  a.ads->init(kBannerNet, "unit.id", [&](const AdEvent& e) {
    if (e.isError) {
      ++failures;
      // Queues another failure while events are being delivered. It has to wait for the next
      // frame, so ten frames give exactly ten failures; the init event of the first frame is no
      // error and is not counted.
      a.ads->show("banner", {.x = 0, .y = 0});
    }
    return true;
  });
  a.ads->setCurrentProvider(kBannerNet);
  a.ads->show("banner", {.x = 0, .y = 0});
  for (int i = 0; i < 10; ++i) a.frame();
  EXPECT_EQ(failures, 10);
}

TEST(Ads, EventsGoToTheListenerOfTheLatestInit) {
  AdsPlatform a;
  std::vector<std::string> old;
  a.ads->init(kVideoNet, "app.id", [&](const AdEvent& e) {
    old.push_back(e.type);
    return true;
  });
  a.ads->setCurrentProvider(kVideoNet);
  a.ads->show("interstitial");
  // The first init and the start are still waiting at this point. The listener is looked up on
  // delivery, so the new one receives them too, and the old one hears nothing at all.
  a.ads->init(kVideoNet, "app.id", a.recorder());
  a.runFor(Ads::kVideoSeconds * 1000 + 100);
  EXPECT_TRUE(old.empty());
  EXPECT_EQ(a.types(), (std::vector<std::string>{"init", "adStart", "init", "adView", "adEnd"}));
}

TEST(Ads, ShowsTheCurrentNetworkCannotServeDoNothing) {
  // The last field separates two kinds of refusal. Asking an initialised network for the kind it
  // does not carry is quiet, while a missing network or an unknown kind is logged as an error.
  const struct {
    std::string initialised, current, kind;
    bool logsError;
  } cases[] = {
      {kVideoNet, kVideoNet, "banner", false},  // each network carries one kind
      {kBannerNet, kBannerNet, "interstitial", false},
      {kBannerNet, kVideoNet, "interstitial", true},  // not initialised
      {kBannerNet, "", "banner", true},               // no current network
      {kBannerNet, kBannerNet, "popup", true},        // no such kind
  };
  for (const auto& c : cases) {
    AdsPlatform a;
    a.ads->init(c.initialised, "id", a.recorder());
    if (!c.current.empty()) a.ads->setCurrentProvider(c.current);
    a.frame();
    a.events.clear();
    // Cleared after the setup, so that only errors from the show are counted.
    clearLoggedErrors();
    a.ads->show(c.kind);
    // Waits out the full length of a video, so that an event arriving late would be noticed as
    // well.
    a.runFor(Ads::kVideoSeconds * 1000 + 100);
    EXPECT_TRUE(a.events.empty()) << c.current << " " << c.kind;
    EXPECT_FALSE(a.ads->bannerShown() || a.ads->videoPlaying());
    EXPECT_EQ(!loggedErrors().empty(), c.logsError) << c.current << " " << c.kind;
  }
}

TEST(Ads, FailureSettingsByTheirCommandLineNames) {
  EXPECT_EQ(adsFailureFromName("banner"), AdsFailure::Banner);
  EXPECT_EQ(adsFailureFromName("video-start"), AdsFailure::VideoStart);
  EXPECT_EQ(adsFailureFromName("no-video"), AdsFailure::NoVideo);
  // Names must match in full: the beginning of a valid one gives no setting rather than a guess.
  EXPECT_EQ(adsFailureFromName("video"), std::nullopt);
}

// ---------------------------------------------------------------- native services

TEST(Native, OpenedAddressesAreRecordedHeadless) {
  setLogQuiet(true);
  clearLoggedErrors();
  // Built with true, the service only keeps the addresses, in the order they were opened, so the
  // test can read them back.
  Native native(true);
  native.openURL("https://example.com/store/glomble");
  native.openURL("https://example.com/other");
  EXPECT_EQ(native.openedURLs(),
            (std::vector<std::string>{"https://example.com/store/glomble", "https://example.com/other"}));
  EXPECT_TRUE(loggedErrors().empty());
}

TEST(Native, AnExitRequestIsOnlyAFlag) {
  Native native(true);
  EXPECT_FALSE(native.exitRequested());
  // The call returns and the process goes on; whoever runs the main loop has to look at the flag
  // and stop.
  native.requestExit();
  EXPECT_TRUE(native.exitRequested());
}

TEST(NativeDeathTest, ExitNowEndsAtOnceWithBufferedOutputWritten) {
  // The process id keeps test runs that go on at the same time from sharing a file. A leftover is
  // removed first, so that old text cannot pass for output of this run.
  const auto file = std::filesystem::temp_directory_path() / ("glomble_exit_now_" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  // The statement runs in a child process, since it ends the process it runs in. Output to a file
  // is held in a buffer, so this short text reaches the file only if exitNow flushes before it
  // ends. If the redirection fails the child leaves with 1, which does not match the expected 3.
  EXPECT_EXIT(
      {
        if (!std::freopen(file.c_str(), "w", stdout)) std::_Exit(1);
        std::fputs("still buffered", stdout);
        Native(true).exitNow(3);
      },
      testing::ExitedWithCode(3), "");
  // Read by the parent after the child has ended, so the file holds all that the child managed to
  // write.
  std::ifstream in(file);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "still buffered");
  std::filesystem::remove(file);
}

}  // namespace
