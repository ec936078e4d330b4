#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/support/engine/display_fixture.hpp"

using namespace engine;
using testing_support::DisplayFixture;

namespace {

// A scene that writes its life cycle into a shared log and runs hooks the test gives it.
struct Probe : Scene {
  // Log and hooks belong to the fixture, so entries outlive the scene that wrote them, and a hook
  // set after the scene was registered or loaded is still found.
  std::string& log;
  std::map<std::string, std::function<void(Probe&)>>& hooks;
  int instance;
  Probe(std::string& l, std::map<std::string, std::function<void(Probe&)>>& h, int n) : log(l), hooks(h), instance(n) {}
  void note(const std::string& what) {
    log += name() + "." + what + " ";
    // The entry is written before the hook runs, so whatever the hook sets off is logged after it.
    // Keys have the form of the entries, such as "b.show.will".
    if (auto it = hooks.find(name() + "." + what); it != hooks.end()) it->second(*this);
  }
  void create(Group&, const ValueMap&) override { note("create"); }
  void show(Phase p, const ValueMap& params) override {
    // Only a show that was given a "tag" logs it, ahead of its own entry; the other logs stay free
    // of it.
    if (auto v = lookup(params, "tag"); isSet(v)) log += "[" + asText(v) + "] ";
    note(std::string("show.") + phaseName(p));
  }
  void hide(Phase p) override { note(std::string("hide.") + phaseName(p)); }
  void destroy() override { note("destroy"); }
};

// The manager is declared last: it is built on the inherited display and input, and destroyed
// before the log, hooks and counts its probes refer to.
struct Scenes : DisplayFixture {
  std::string log;
  std::map<std::string, std::function<void(Probe&)>> hooks;
  std::map<std::string, int> loads;
  SceneManager manager{display.sceneLayer(), input, 1425, 900};
  Scenes() {
    // The factory runs once per load and numbers the instances from 1, so a count of 2 means the
    // scene was built anew.
    for (const char* n : {"a", "b", "c", "over"})
      manager.registerScene(n, [this, n] { return std::make_unique<Probe>(log, hooks, ++loads[n]); });
  }
  void frames(double untilMs) {
    // The margin keeps a clock that rounding left just short of the target from running one more
    // frame.
    while (core.nowMs() + kTimeEpsilonMs < untilMs) {
      frame();
      manager.update(core.nowMs());
    }
  }
  // Updates before the frame, the reverse of frames(): a waiting request is handled at the present
  // time, and only then does the clock move.
  void step() {
    manager.update(core.nowMs());
    frame();
  }
  SceneOptions fade(double ms) { return {Effect::Fade, ms, {}, false}; }
};

TEST(SceneLifeCycle, GotoRunsCreateShowHideInOrderAroundTheTransition) {
  Scenes s;
  s.manager.gotoScene("a");
  s.step();
  EXPECT_EQ(s.log, "a.create a.show.will a.show.did ");
  s.log.clear();
  s.manager.gotoScene("b", s.fade(400));
  s.step();
  EXPECT_EQ(s.log, "b.create a.hide.will b.show.will ");
  // 300 ms into a 400 ms fade neither "did" call may have come; 200 ms more takes it past the end,
  // and both come, the outgoing scene first.
  s.frames(s.core.nowMs() + 300);
  EXPECT_EQ(s.log, "b.create a.hide.will b.show.will ");
  s.frames(s.core.nowMs() + 200);
  EXPECT_EQ(s.log, "b.create a.hide.will b.show.will a.hide.did b.show.did ");
  EXPECT_EQ(s.manager.currentName(), "b");
  EXPECT_EQ(s.manager.previousName(), "a");
}

TEST(SceneLifeCycle, AChangeAskedForInsideShowWillWaitsForTheTransition) {
  Scenes s;
  s.hooks["b.show.will"] = [&](Probe&) { s.manager.gotoScene("c"); };
  s.manager.gotoScene("a");
  s.step();
  s.log.clear();
  s.manager.gotoScene("b", s.fade(400));
  s.step();
  EXPECT_EQ(s.manager.currentName(), "b");
  s.frames(s.core.nowMs() + 500);
  // c is created only after b.show.did, and having no fade, it finishes its own change within the
  // same run.
  EXPECT_EQ(s.log,
            "b.create a.hide.will b.show.will a.hide.did b.show.did c.create b.hide.will c.show.will b.hide.did "
            "c.show.did ");
}

TEST(SceneLifeCycle, AChangeAskedForInsideHideDidIsAppliedInTheSameSceneStep) {
  Scenes s;
  s.hooks["a.hide.did"] = [&](Probe&) { s.manager.gotoScene("c"); };
  s.manager.gotoScene("a");
  s.step();
  s.manager.gotoScene("b");
  s.log.clear();
  // A single update with no frame: both the change to b and the one its hook asks for must be done
  // by the time it returns.
  s.manager.update(s.core.nowMs());
  EXPECT_EQ(s.manager.currentName(), "c");
}

TEST(SceneLifeCycle, RemovingTheOutgoingSceneDuringItsTransition) {
  Scenes s;
  // Within b.show.will, a is already the previous scene. Removed here, it gets destroy and never
  // hide.did, while b still completes its fade.
  s.hooks["b.show.will"] = [&](Probe&) { s.manager.removeScene(s.manager.previousName()); };
  s.manager.gotoScene("a");
  s.step();
  s.log.clear();
  s.manager.gotoScene("b", s.fade(400));
  s.frames(s.core.nowMs() + 600);
  EXPECT_EQ(s.log, "b.create a.hide.will b.show.will a.destroy b.show.did ");
  EXPECT_EQ(s.manager.loaded("a"), nullptr);
  // Entered again: a fresh instance, created anew.
  s.log.clear();
  s.manager.gotoScene("a");
  s.step();
  EXPECT_EQ(s.loads["a"], 2);
  EXPECT_EQ(s.log, "a.create b.hide.will a.show.will b.hide.did a.show.did ");
}

TEST(SceneLifeCycle, OverlayIsHiddenWhileItsParentStillExists) {
  Scenes s;
  s.manager.gotoScene("a");
  s.step();
  s.manager.showOverlay("over", {Effect::Fade, 500, {}, true});
  s.frames(s.core.nowMs() + 600);
  EXPECT_EQ(s.manager.overlayName(), "over");
  Scene* parent = s.manager.overlay()->parentScene();
  EXPECT_EQ(parent, s.manager.loaded("a"));
  s.log.clear();
  // Runs while the change to b is being made: the overlay must go through hide and destroy before
  // b is even created, so a is still the current scene.
  s.hooks["over.hide.will"] = [&](Probe& p) {
    // The parent is still loaded and current.
    EXPECT_EQ(p.parentScene(), s.manager.loaded("a"));
    EXPECT_EQ(s.manager.currentName(), "a");
  };
  s.hooks["b.show.will"] = [&](Probe&) { s.manager.removeScene("a"); };
  s.manager.gotoScene("b", s.fade(400));
  s.frames(s.core.nowMs() + 500);
  EXPECT_EQ(s.log, "over.hide.will over.hide.did over.destroy b.create a.hide.will b.show.will a.destroy b.show.did ");
  EXPECT_EQ(s.manager.overlayName(), "");
}

TEST(SceneLifeCycle, ModalOverlayTakesTheTouches) {
  Scenes s;
  s.manager.gotoScene("a");
  s.step();
  bool sceneTouched = false;
  auto target = s.display.newRect(&s.manager.current()->view(), 100, 100, 50, 50);
  target->touch = [&](const TouchEvent&) { return sceneTouched = true; };
  // No effect is used, so it is the overlay that holds the touch back and not a running
  // transition, which also blocks new touches.
  s.manager.showOverlay("over", {Effect::None, 0, {}, true});
  s.step();
  s.input.touch(TouchPhase::Began, 100, 100);
  s.input.touch(TouchPhase::Ended, 100, 100);
  EXPECT_FALSE(sceneTouched);
  s.manager.hideOverlay();
  s.step();
  s.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_TRUE(sceneTouched);
}

TEST(SceneLifeCycle, GoingToTheCurrentSceneShowsItAgainWithTheNewParameters) {
  Scenes s;
  s.manager.gotoScene("a");
  s.step();
  s.log.clear();
  s.manager.gotoScene("a", {Effect::Fade, 400, {{"tag", std::string("again")}}, false});
  s.step();
  // The same instance is hidden completely and then shown, with no create and no waiting for the
  // 400 ms. The tag appears twice because both show phases receive the parameters.
  EXPECT_EQ(s.log, "a.hide.will a.hide.did [again] a.show.will [again] a.show.did ");
  EXPECT_EQ(s.loads["a"], 1);
}

TEST(SceneLifeCycle, AnUnknownNameIsRecordedLoggedAndChangesNothing) {
  setLogQuiet(true);
  clearLoggedErrors();
  Scenes s;
  s.manager.recordRequests(true);
  s.manager.gotoScene("a");
  s.step();
  s.manager.gotoScene("nowhere");
  s.step();
  EXPECT_EQ(s.manager.currentName(), "a");
  // The request for an unknown scene is recorded like a valid one, after the request for a.
  ASSERT_EQ(s.manager.requests().size(), 2u);
  EXPECT_EQ(s.manager.requests()[1].second, "nowhere");
  ASSERT_FALSE(loggedErrors().empty());
  EXPECT_NE(loggedErrors().back().find("nowhere"), std::string::npos);
  setLogQuiet(false);
}

// A long run changes scenes without end: only a run that shows its requests keeps them.
TEST(SceneLifeCycle, RequestsAreKeptOnlyWhileRecording) {
  Scenes s;
  for (int i = 0; i < 100; ++i) {
    s.manager.gotoScene(i % 2 ? "a" : "b");
    s.manager.showOverlay("over");
    s.step();
  }
  EXPECT_TRUE(s.manager.requests().empty());
  s.manager.recordRequests(true);
  s.manager.gotoScene("c");
  s.manager.recordRequests(false);
  s.manager.gotoScene("a");
  // Switching recording off keeps what was recorded: c stays and the later a is not added. No step
  // is needed, as a request is recorded when it is made.
  ASSERT_EQ(s.manager.requests().size(), 1u);
  EXPECT_EQ(s.manager.requests()[0].second, "c");
}

TEST(SceneLifeCycle, NewTouchesAreIgnoredDuringATransition) {
  Scenes s;
  s.manager.gotoScene("a");
  s.step();
  int touches = 0;
  // Given no parent, the rectangle is not part of a's view, so it is still there to be touched
  // once b has replaced a.
  auto r = s.display.newRect(nullptr, 100, 100, 50, 50);
  r->touch = [&](const TouchEvent&) { return ++touches > 0; };
  s.manager.gotoScene("b", s.fade(400));
  s.step();
  s.input.touch(TouchPhase::Began, 100, 100);
  s.input.touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(touches, 0);
  s.frames(s.core.nowMs() + 500);
  s.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(touches, 1);
}

TEST(SceneLifeCycle, WhatASceneStartedStopsWhenItIsDestroyed) {
  Scenes s;
  int fired = 0;
  s.hooks["a.show.did"] = [&](Probe& p) { p.after(1000, [&] { ++fired; }); };
  s.hooks["b.show.will"] = [&](Probe&) { s.manager.removeScene("a"); };
  s.manager.gotoScene("a");
  s.step();
  s.manager.gotoScene("b");
  // A clock time here, not a span from now as in the other tests. The timer a started must stay
  // silent because a was destroyed on the way to b.
  s.frames(2000);
  EXPECT_EQ(fired, 0);
}

// Where a view stands during a transition of 1200 ms on the design frame (1425 x 900).
struct Place {
  double x = 0, y = 0, alpha = 1;
};

void expectAt(const Group& view, Place place, const std::string& what) {
  EXPECT_NEAR(view.x, place.x, 1e-6) << what;
  EXPECT_NEAR(view.y, place.y, 1e-6) << what;
  EXPECT_NEAR(view.alpha, place.alpha, 1e-6) << what;
}

constexpr double kTransitionMs = 1200;

// A slide to the left brings the new scene in from the right while the old one leaves to the left; a fade
// takes the old one out in the first half and brings the new one in in the second.
TEST(SceneTransitions, EachEffectMovesBothViewsItsOwnWay) {
  const struct {
    const char* name;
    Effect effect;
    Place inAtAQuarter, outAtAQuarter, inAtThreeQuarters, outAtThreeQuarters;
  } cases[] = {
      {"slide left", Effect::SlideLeft, {1068.75, 0, 1}, {-356.25, 0, 1}, {356.25, 0, 1}, {-1068.75, 0, 1}},
      {"slide right", Effect::SlideRight, {-1068.75, 0, 1}, {356.25, 0, 1}, {-356.25, 0, 1}, {1068.75, 0, 1}},
      {"slide down", Effect::SlideDown, {0, -675, 1}, {0, 225, 1}, {0, -225, 1}, {0, 675, 1}},
      {"fade", Effect::Fade, {0, 0, 0}, {0, 0, 0.5}, {0, 0, 0.5}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Scenes s;
    s.manager.gotoScene("a");
    s.step();
    const double start = s.core.nowMs();
    s.manager.gotoScene("b", {c.effect, kTransitionMs, {}, false});
    s.step();
    const Group& in = s.manager.loaded("b")->view();
    const Group& out = s.manager.loaded("a")->view();
    s.frames(start + kTransitionMs / 4);
    expectAt(in, c.inAtAQuarter, std::string(c.name) + ": the new scene at a quarter");
    expectAt(out, c.outAtAQuarter, std::string(c.name) + ": the old scene at a quarter");
    s.frames(start + kTransitionMs * 3 / 4);
    expectAt(in, c.inAtThreeQuarters, std::string(c.name) + ": the new scene at three quarters");
    expectAt(out, c.outAtThreeQuarters, std::string(c.name) + ": the old scene at three quarters");
    s.frames(start + kTransitionMs + 100);
    expectAt(in, {}, std::string(c.name) + ": the new scene at the end");
    EXPECT_TRUE(in.isVisible) << c.name;
    EXPECT_FALSE(out.isVisible) << c.name;
    expectAt(out, {}, std::string(c.name) + ": the old scene, put back for its next visit");
  }
}

// An overlay comes and goes over its scene, which stays where it is: a fade runs the whole time.
TEST(SceneTransitions, AnOverlayComesInAndGoesOutByEachEffect) {
  const struct {
    const char* name;
    Effect effect;
    Place shownAtAQuarter, hiddenAtAQuarter;
  } cases[] = {
      {"slide left", Effect::SlideLeft, {1068.75, 0, 1}, {-356.25, 0, 1}},
      {"slide right", Effect::SlideRight, {-1068.75, 0, 1}, {356.25, 0, 1}},
      {"slide down", Effect::SlideDown, {0, -675, 1}, {0, 225, 1}},
      {"fade", Effect::Fade, {0, 0, 0.25}, {0, 0, 0.75}},
  };
  for (const auto& c : cases) {
    Scenes s;
    s.manager.gotoScene("a");
    s.step();
    double start = s.core.nowMs();
    s.manager.showOverlay("over", {c.effect, kTransitionMs, {}, true});
    s.step();
    const Group& over = s.manager.overlay()->view();
    s.frames(start + kTransitionMs / 4);
    expectAt(over, c.shownAtAQuarter, std::string(c.name) + ": shown, at a quarter");
    expectAt(s.manager.loaded("a")->view(), {}, std::string(c.name) + ": the scene under it");
    s.frames(start + kTransitionMs + 100);
    expectAt(over, {}, std::string(c.name) + ": shown, at the end");
    start = s.core.nowMs();
    s.manager.hideOverlay(c.effect, kTransitionMs);
    s.step();
    s.frames(start + kTransitionMs / 4);
    expectAt(over, c.hiddenAtAQuarter, std::string(c.name) + ": hidden, at a quarter");
    s.frames(start + kTransitionMs + 100);
    EXPECT_EQ(s.manager.overlay(), nullptr) << c.name;
  }
}

TEST(SceneVariables, SharedByAllScenes) {
  Scenes s;
  s.manager.setVariable("pauseAction", std::string("menu"));
  EXPECT_EQ(asText(s.manager.getVariable("pauseAction")), "menu");
  EXPECT_FALSE(isSet(s.manager.getVariable("missing")));
}

}  // namespace
