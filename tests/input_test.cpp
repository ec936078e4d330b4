#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine/display_fixture.hpp"

using namespace engine;
using testing_support::DisplayFixture;

namespace {

// Two overlapping squares; each records the phases it gets and consumes as told.
struct Stack : DisplayFixture {
  std::shared_ptr<Rect> below, above;
  std::string log;
  bool aboveConsumes = true;
  Stack() {
    below = display.newRect(nullptr, 100, 100, 100, 100);
    above = display.newRect(nullptr, 100, 100, 60, 60);
    below->touch = [this](const TouchEvent& e) {
      log += std::string("below:") + phaseName(e.phase) + " ";
      return true;
    };
    above->touch = [this](const TouchEvent& e) {
      log += std::string("above:") + phaseName(e.phase) + " ";
      return aboveConsumes;
    };
  }
  // The upper square lets touches through and follows every one that begins on it to its end.
  void aboveFollows() {
    aboveConsumes = false;
    above->touch = [this](const TouchEvent& e) {
      log += std::string("above:") + phaseName(e.phase) + " ";
      if (e.phase == TouchPhase::Began) input.followToEnd(above, e.id);
      return false;
    };
  }
  // The upper square takes the focus of every touch that begins on it.
  void aboveTakesFocus() {
    above->touch = [this](const TouchEvent& e) {
      log += std::string("above:") + phaseName(e.phase) + " ";
      if (e.phase == TouchPhase::Began) input.setFocus(above, e.id);
      return true;
    };
  }
};

TEST(Touch, ConsumedTouchStopsAtTheTop) {
  Stack s;
  s.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(s.log, "above:began ");
}

TEST(Touch, UnconsumedTouchReachesTheObjectBelow) {
  Stack s;
  s.aboveConsumes = false;
  s.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(s.log, "above:began below:began ");
}

TEST(Touch, ObjectsWithoutAListenerAndInvisibleOnesLetTouchesThrough) {
  Stack s;
  auto plain = s.display.newRect(nullptr, 100, 100, 200, 200);  // on top, no listener
  auto tapDown = [&] {
    s.log.clear();
    s.input.touch(TouchPhase::Began, 100, 100);
    // Copied before the cancel, which may add to the log. The cancel is needed because, without
    // multitouch, the next Began would be ignored while this touch is still down.
    const std::string got = s.log;
    s.input.touch(TouchPhase::Cancelled, 100, 100);
    return got;
  };
  s.above->isVisible = false;
  EXPECT_EQ(tapDown(), "below:began ");
  s.above->isVisible = true;
  s.above->alpha = 0;
  EXPECT_EQ(tapDown(), "below:began ");
  s.above->isHitTestable = true;
  EXPECT_EQ(tapDown(), "above:began ");
}

TEST(Touch, EdgesCountAsInside) {
  Stack s;
  s.input.touch(TouchPhase::Began, 130, 130);  // the above square's bottom-right corner
  EXPECT_EQ(s.log, "above:began ");
}

TEST(Touch, FocusSendsEveryLaterEventToItsHolder) {
  Stack s;
  s.aboveTakesFocus();
  s.input.touch(TouchPhase::Began, 100, 100);
  s.input.touch(TouchPhase::Moved, 500, 500);  // far outside both
  // By position this point would go to below and the move before it to nobody; above hears both
  // through its focus.
  s.input.touch(TouchPhase::Ended, 140, 140);  // over the one below only
  EXPECT_EQ(s.log, "above:began above:moved above:ended ");
}

TEST(Touch, ARemovedFocusHolderLetsGo) {
  Stack s;
  s.aboveTakesFocus();
  s.input.touch(TouchPhase::Began, 100, 100);
  s.above->removeSelf();
  // The Stack's own pointer goes too. With no focus left, the Ended finds its target by position
  // again.
  s.above.reset();
  EXPECT_FALSE(s.input.hasFocus(0));
  s.input.touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(s.log, "above:began below:ended ");
}

// The end only, once, and after whatever lies under the point has heard it.
TEST(Touch, AFollowerHearsTheEndOfItsTouchWhereverItEnds) {
  struct Case {
    const char* what;
    Point movedTo;
    TouchPhase end;
    std::string log;
  } cases[] = {
      {"ended on it", {100, 100}, TouchPhase::Ended, "above:moved below:moved above:ended below:ended "},
      {"ended over the one below only", {140, 140}, TouchPhase::Ended, "below:moved below:ended above:ended "},
      {"ended outside both", {500, 500}, TouchPhase::Ended, "above:ended "},
      {"cancelled outside both", {500, 500}, TouchPhase::Cancelled, "above:cancelled "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stack s;
    s.aboveFollows();
    s.input.touch(TouchPhase::Began, 100, 100);
    s.log.clear();
    s.input.touch(TouchPhase::Moved, c.movedTo.x, c.movedTo.y);
    s.input.touch(c.end, c.movedTo.x, c.movedTo.y);
    EXPECT_EQ(s.log, c.log);
    s.log.clear();
    s.input.touch(TouchPhase::Began, 140, 140);
    s.input.touch(TouchPhase::Ended, 500, 500);
    EXPECT_EQ(s.log, "below:began ") << "a later touch is not followed";
  }
}

TEST(Touch, ModalLayerTakesNewTouchesButAnOlderTouchKeepsItsFocus) {
  Stack s;
  s.input.setMultitouch(true);
  s.below->touch = [&](const TouchEvent& e) {
    s.log += std::string("below:") + phaseName(e.phase) + " ";
    if (e.phase == TouchPhase::Began) s.input.setFocus(s.below, e.id);
    return true;
  };
  s.input.touch(TouchPhase::Began, 60, 60, 1);  // on `below` only, before the overlay
  auto overlay = s.display.newGroup();
  auto panel = s.display.newRect(overlay.get(), 700, 100, 100, 100);
  panel->touch = [&](const TouchEvent& e) {
    s.log += std::string("panel:") + phaseName(e.phase) + " ";
    return true;
  };
  s.input.pushModal(overlay);
  s.input.touch(TouchPhase::Began, 100, 100, 2);  // below the overlay, outside its panel: swallowed
  s.input.touch(TouchPhase::Began, 700, 100, 3);
  s.input.touch(TouchPhase::Ended, 60, 60, 1);
  // Touch 2 leaves no trace, as the modal layer keeps it from the squares. Touch 1 still ends at
  // below because its focus was set before the push.
  EXPECT_EQ(s.log, "below:began panel:began below:ended ");
  s.log.clear();
  s.input.popModal(overlay.get());
  s.input.touch(TouchPhase::Began, 60, 60, 4);
  EXPECT_EQ(s.log, "below:began ");
}

TEST(Touch, ModalLayerBlocksEvenWhileFadingIn) {
  Stack s;
  auto overlay = s.display.newGroup();
  // An object with alpha 0 normally lets touches through; a modal layer stops them even so, and
  // even when it is empty.
  overlay->alpha = 0;
  s.input.pushModal(overlay);
  s.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(s.log, "");
}

TEST(Touch, BlockedInputIgnoresNewTouchesOnly) {
  Stack s;
  s.input.setMultitouch(true);
  s.input.touch(TouchPhase::Began, 100, 100, 1);
  s.input.setBlocked(true);
  s.input.touch(TouchPhase::Began, 100, 100, 2);
  // This touch's Began was ignored, so its end is dropped as well, while touch 1 can still finish.
  s.input.touch(TouchPhase::Ended, 100, 100, 2);
  s.input.touch(TouchPhase::Ended, 100, 100, 1);
  EXPECT_EQ(s.log, "above:began above:ended ");
}

TEST(Touch, SecondFingerNeedsMultitouch) {
  Stack s;
  s.input.touch(TouchPhase::Began, 100, 100, 1);
  s.input.touch(TouchPhase::Began, 100, 100, 2);
  EXPECT_EQ(s.log, "above:began ");
  s.input.setMultitouch(true);
  s.input.touch(TouchPhase::Began, 100, 100, 3);
  EXPECT_EQ(s.log, "above:began above:began ");
}

TEST(Touch, HitTestFollowsRotationAndMasks) {
  Stack s;
  s.below->removeSelf();
  s.above->anchorX = s.above->anchorY = 0;
  s.above->x = 300;
  s.above->y = 300;
  s.above->rotation = 90;  // now covers x 240..300, y 300..360
  // Unrotated, the square would cover 300..360 on both axes and be hit here; the later point 250,
  // 350 is a hit only after the turn.
  s.input.touch(TouchPhase::Began, 330, 310, 0);
  s.input.touch(TouchPhase::Ended, 330, 310, 0);
  EXPECT_EQ(s.log, "");
  s.input.touch(TouchPhase::Began, 250, 350, 0);
  EXPECT_EQ(s.log, "above:began ");
  s.input.touch(TouchPhase::Ended, 250, 350, 0);
  s.log.clear();
  auto masked = s.display.newGroup();
  masked->clip = Group::Clip{0, 0, 20, 20};
  masked->insert(s.above);
  // The point is still on the square but outside the group's mask.
  s.input.touch(TouchPhase::Began, 250, 350, 0);
  EXPECT_EQ(s.log, "");
}

// A group clipped to 96 x 44 at (10, 20) of its own, placed at (100, 200), over an object that reaches well
// past the clip: touches land up to the clip's edges, its last unit on each side included, and none beyond.
TEST(Touch, AClippedGroupTakesTouchesUpToEachEdgeOfItsClip) {
  DisplayFixture f;
  auto group = f.display.newGroup();
  group->x = 100;
  group->y = 200;
  group->clip = Group::Clip{10, 20, 96, 44};
  auto wide = f.display.newRect(group.get(), 0, 0, 300, 200);
  wide->anchorX = wide->anchorY = 0;
  int touches = 0;
  wide->touch = [&](const TouchEvent&) { return ++touches > 0; };
  const struct {
    const char* where;
    double x, y;
    bool lands;
  } cases[] = {
      {"left-most unit", 110.5, 242, true},   {"left of the clip", 109.5, 242, false},
      {"right-most unit", 205.5, 242, true},  {"right edge", 206, 242, true},
      {"right of the clip", 206.5, 242, false}, {"top-most unit", 150, 220.5, true},
      {"above the clip", 150, 219.5, false},  {"bottom-most unit", 150, 263.5, true},
      {"bottom edge", 150, 264, true},        {"below the clip", 150, 264.5, false},
  };
  for (const auto& c : cases) {
    touches = 0;
    f.input.touch(TouchPhase::Began, c.x, c.y);
    f.input.touch(TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(touches, c.lands ? 2 : 0) << c.where;
  }
}

TEST(Keys, ListenersSeeNameAndPhase) {
  DisplayFixture f;
  std::string log;
  f.input.addKeyListener([&](const KeyEvent& k) {
    log += k.keyName + ":" + phaseName(k.phase) + " ";
    return true;
  });
  f.input.key("escape", KeyPhase::Down);
  f.input.key("escape", KeyPhase::Up);
  EXPECT_EQ(log, "escape:down escape:up ");
}

}  // namespace
