#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "legacy/pinch.hpp"

namespace {

using multitouch::TouchPoint;

// A box held by two fingers at `from`, which then stand at `to`.
struct Case {
  const char* what;
  std::vector<TouchPoint> to;
  pinch::Locks locks;
  double x, y, rotation, scale;
};

void expectHeld(const std::vector<TouchPoint>& from, engine::Point box, const Case& c) {
  SCOPED_TRACE(c.what);
  auto rect = engine::Rect::create(40, 40);
  rect->x = box.x;
  rect->y = box.y;
  pinch::gesture(*rect, from, c.locks);
  pinch::gesture(*rect, c.to, c.locks);
  EXPECT_NEAR(rect->x, c.x, 1e-9);
  EXPECT_NEAR(rect->y, c.y, 1e-9);
  EXPECT_NEAR(rect->rotation, c.rotation, 1e-9);
  EXPECT_NEAR(rect->xScale, c.scale, 1e-9);
  pinch::gesture(*rect, {}, c.locks);
}

// Two fingers 100 apart on either side of a box at (200, 200).
TEST(Pinch, TheObjectMovesWithTheFingersAsIfHeld) {
  const std::vector<TouchPoint> from{{1, 150, 200}, {2, 250, 200}};
  const Case cases[] = {
      {"both slide", {{1, 250, 300}, {2, 350, 300}}, {}, 300, 300, 0, 1},
      {"a quarter turn about their middle", {{1, 200, 150}, {2, 200, 250}}, {}, 200, 200, 90, 1},
      {"spread twice as far", {{1, 100, 200}, {2, 300, 200}}, {}, 200, 200, 0, 2},
      {"spread, but the scale held", {{1, 100, 200}, {2, 300, 200}}, {.scale = true}, 200, 200, 0, 1},
      {"turned, but the angle held", {{1, 200, 150}, {2, 200, 250}}, {.angle = true}, 200, 200, 0, 1},
      {"slid, but the place held", {{1, 250, 300}, {2, 350, 300}}, {.place = true}, 200, 200, 0, 1},
  };
  for (const Case& c : cases) expectHeld(from, {200, 200}, c);
}

// Fingers at (100, 100) and (200, 100) hold a box at (120, 60): from their middle, 30 back along the line
// from the first finger to the second and 40 to its left. Wherever the fingers go, the box keeps that place,
// turned with their line and, unless the scale is held, stretched with their span (y is down: the line
// turning from pointing right to pointing down is a quarter turn clockwise, +90).
TEST(Pinch, AnObjectBesideTheFingersTurnsAboutThem) {
  const std::vector<TouchPoint> from{{1, 100, 100}, {2, 200, 100}};
  const Case cases[] = {
      {"a quarter turn clockwise", {{1, 300, 300}, {2, 300, 400}}, {}, 340, 320, 90, 1},
      {"a quarter turn anticlockwise", {{1, 300, 400}, {2, 300, 300}}, {}, 260, 380, -90, 1},
      {"a half turn: the fingers swap", {{1, 200, 100}, {2, 100, 100}}, {}, 180, 140, 180, 1},
      {"a quarter turn clockwise, spread twice", {{1, 300, 300}, {2, 300, 500}}, {}, 380, 340, 90, 2},
      {"a quarter turn clockwise, the scale held", {{1, 300, 300}, {2, 300, 500}}, {.scale = true}, 340, 370, 90, 1},
      {"a quarter turn clockwise, the angle held", {{1, 300, 300}, {2, 300, 400}}, {.angle = true}, 270, 310, 0, 1},
  };
  for (const Case& c : cases) expectHeld(from, {120, 60}, c);
}

TEST(Pinch, OtherFingersStartAnew) {
  auto box = engine::Rect::create(40, 40);
  box->x = box->y = 200;
  pinch::gesture(*box, {{1, 200, 200}}, {});
  pinch::gesture(*box, {{1, 230, 200}}, {});
  EXPECT_NEAR(box->x, 230, 1e-9);
  // A second finger joins far away: nothing jumps, the next move goes on from here.
  pinch::gesture(*box, {{1, 230, 200}, {2, 330, 200}}, {});
  EXPECT_NEAR(box->x, 230, 1e-9);
  pinch::gesture(*box, {{1, 240, 210}, {2, 340, 210}}, {});
  EXPECT_NEAR(box->x, 240, 1e-9);
  EXPECT_NEAR(box->y, 210, 1e-9);
  // The gesture ends; a new one starts where the fingers then are.
  pinch::gesture(*box, {}, {});
  pinch::gesture(*box, {{1, 500, 500}}, {});
  EXPECT_NEAR(box->x, 240, 1e-9);
}

}  // namespace
