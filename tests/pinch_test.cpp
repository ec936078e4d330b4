#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "legacy/pinch.hpp"

namespace {

using multitouch::TouchPoint;

// Two fingers 100 apart on either side of a box at (200, 200), then a second position of them.
struct Case {
  const char* what;
  std::vector<TouchPoint> to;
  pinch::Locks locks;
  double x, y, rotation, scale;
};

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = engine::Rect::create(40, 40);
    box->x = box->y = 200;
    pinch::gesture(*box, from, c.locks);
    pinch::gesture(*box, c.to, c.locks);
    EXPECT_NEAR(box->x, c.x, 1e-9);
    EXPECT_NEAR(box->y, c.y, 1e-9);
    EXPECT_NEAR(box->rotation, c.rotation, 1e-9);
    EXPECT_NEAR(box->xScale, c.scale, 1e-9);
    pinch::gesture(*box, {}, c.locks);
  }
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
