/*
 * Drives the drag listener and the per-platform pickers of gameUI through a harness that does not
 * start the game. The drag tests send touches to a box with a physics body, run frames so that the
 * joint can pull it, and judge the result by where the box comes to rest. Whether a joint is still
 * attached is found out by turning gravity on and seeing if the box falls. The picker test changes
 * the device model and the entries given, and checks which sound or font is chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/sound_data.hpp"
#include "engine/platform/runtime.hpp"
#include "engine/platform/system_font.hpp"
#include "legacy/game_ui.hpp"
#include "tests/support/game_harness.hpp"

using engine::TouchPhase;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// One frame at 30 frames a second, about 33.3 ms.
constexpr double kFrame = 1000.0 / 30;

// The model name decides which platform the pickers take the device for; the drag tests keep the
// default.
HarnessOptions bare(const std::string& model = "Desktop") {
  HarnessOptions o;
  o.start = false;
  o.model = model;
  return o;
}

// A box with a body on the stage, weightless until a test turns gravity on.
struct DragWorld : Harness {
  std::shared_ptr<engine::Rect> box;
  explicit DragWorld(gameUI::DragOptions options = {}) : Harness(bare()) {
    // With no gravity only the drag joint moves the box, so its resting place can be compared with
    // the finger's.
    rt().physics().setGravity(0, 0);
    box = rt().display().newRect(nullptr, 400, 400, 60, 60);
    rt().physics().addBody(box, {.type = engine::BodyType::Dynamic});
    box->touch = gameUI::dragBody(options);
  }
  engine::Point at() const { return {box->x, box->y}; }
  double distanceTo(engine::Point p) const { return std::hypot(box->x - p.x, box->y - p.y); }
  // Let the box go its own way: with no joint holding it, it falls.
  double fallsBy(double ms) {
    // y grows downwards, so a fall gives a positive result. Gravity stays on afterwards.
    rt().physics().setGravity(0, 9.8);
    const double before = box->y;
    runFor(ms);
    return box->y - before;
  }
};

TEST(GameUiDrag, TheBodyFollowsTheTouchAndIsLetGoAtItsEnd) {
  DragWorld w;
  w.touch(TouchPhase::Began, 400, 400, 1);
  // Ten steps of 30 units take the finger from x 400 to 700, with a frame after each so the box is
  // pulled along.
  for (int step = 1; step <= 10; ++step) {
    w.touch(TouchPhase::Moved, 400 + 30 * step, 400, 1);
    w.runFor(kFrame);
  }
  // Time for the joint to settle; the box trails the finger while it moves.
  w.runFor(2000);
  EXPECT_LT(w.distanceTo({700, 400}), 2) << "it rests under the finger";
  EXPECT_LT(std::hypot(w.rt().physics().linearVelocity(w.box.get()).x, w.rt().physics().linearVelocity(w.box.get()).y), 5);

  w.touch(TouchPhase::Ended, 900, 100, 1);  // far from the box: the focus still brings the end to it
  EXPECT_GT(w.fallsBy(1000), 100) << "no joint holds it any more";
}

// The box is grabbed at 420 while its centre is at 400. Held at that point, the centre stays 20
// units from the finger however the box swings round it, hence a distance is checked and not a
// position. With center set, the centre itself goes to the finger.
TEST(GameUiDrag, OptionsOfTheJoint) {
  struct Case {
    const char* what;
    gameUI::DragOptions options;
    double endDistance;  // from the target, with a grab 20 units off the centre
  } cases[] = {
      {"held under the touch point", {}, 20},
      {"held at its centre", {.center = true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragWorld w(c.options);
    w.touch(TouchPhase::Began, 420, 400, 1);
    w.touch(TouchPhase::Moved, 620, 500, 1);
    w.runFor(3000);
    EXPECT_NEAR(w.distanceTo({620, 500}), c.endDistance, 2);
  }
  DragWorld weak({.maxForce = 0.01});
  weak.touch(TouchPhase::Began, 400, 400, 1);
  weak.touch(TouchPhase::Moved, 700, 400, 1);
  weak.runFor(500);
  EXPECT_LT(weak.distanceTo({400, 400}), 10) << "a joint of next to no force hardly pulls";
}

TEST(GameUiDrag, ASecondTouchTakesTheDragOverWithoutLeavingAJoint) {
  DragWorld w;
  // Needed for the second finger's touches to count beside the first's.
  w.rt().input().setMultitouch(true);
  w.touch(TouchPhase::Began, 400, 400, 1);
  w.touch(TouchPhase::Began, 410, 400, 2);
  w.touch(TouchPhase::Moved, 600, 400, 2);
  w.touch(TouchPhase::Moved, 200, 400, 1);  // the first finger no longer drags
  w.runFor(2000);
  // The second finger took hold at 410, 10 right of the centre, so with the finger at 600 the
  // centre rests at 590. Were the first still pulling, its move to 200 would drag the box left.
  EXPECT_LT(w.distanceTo({590, 400}), 3);
  w.touch(TouchPhase::Ended, 200, 400, 1);
  w.touch(TouchPhase::Ended, 600, 400, 2);
  EXPECT_GT(w.fallsBy(1000), 100);
}

TEST(GameUiDrag, ABodyThatGoesEndsTheDrag) {
  DragWorld w;
  w.touch(TouchPhase::Began, 400, 400, 1);
  w.touch(TouchPhase::Moved, 500, 400, 1);
  w.runFor(200);
  w.rt().physics().removeBody(w.box.get());
  // The same object gets a new body, so a drag that remembered only the object would go on pulling
  // it.
  w.rt().physics().addBody(w.box, {.type = engine::BodyType::Dynamic});
  w.touch(TouchPhase::Moved, 800, 400, 1);
  const engine::Point before = w.at();
  EXPECT_GT(w.fallsBy(1000), 100) << "the new body is held by nothing";
  // The last move was to x 800; an unchanged x shows that it did not pull the new body.
  EXPECT_NEAR(w.box->x, before.x, 1);
  EXPECT_FALSE(w.rt().input().hasFocus(1)) << "the drag let go of the touch";
  w.touch(TouchPhase::Ended, 800, 400, 1);
}

// The fallback works one way: an Android device without an android entry takes the ios one, but an
// iPhone never takes the android one. With nothing to take, the sound is empty and the font is the
// system font.
TEST(GameUiPickers, ByPlatform) {
  struct Case {
    const char* model;
    bool android, ios;  // which entries the options have
    const char* sound;  // the file loaded, or none
    const char* font;  // none: the system font
  } cases[] = {
      {"Galaxy", true, true, "tap.mp3", "Android Font"},
      {"Galaxy", false, true, "tap.wav", "Apple Font"},
      {"iPhone", true, true, "tap.wav", "Apple Font"},
      {"iPhone", true, false, nullptr, nullptr},
      {"Galaxy", false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.android ? " android" : "") + (c.ios ? " ios" : ""));
    Harness h(bare(c.model));
    auto entry = [](bool given, const char* value) { return given ? std::optional<std::string>(value) : std::nullopt; };
    const engine::Sound sound = gameUI::loadSoundXP({entry(c.android, "tap.mp3"), entry(c.ios, "tap.wav")});
    if (c.sound) {
      ASSERT_TRUE(sound);
      EXPECT_TRUE(sound->path.ends_with(std::string("/") + c.sound));
    } else {
      EXPECT_FALSE(sound);
    }
    EXPECT_EQ(gameUI::newFontXP({entry(c.android, "Android Font"), entry(c.ios, "Apple Font")}),
              c.font ? std::string(c.font) : engine::systemFont());
  }
}

}  // namespace
