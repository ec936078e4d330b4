// The repeating fills of the levels' walls on a headless screenshot: along the wall's own row and column through
// the middle of what shows of it, across the joints of its copies, every pixel shows one of the colours of the wall
// image filtered to the size of a copy, turned walls as well, whose outline alone is smoothed. A seam would let the
// backdrop through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/platform/runtime.hpp"
#include "play/levels.hpp"
#include "tests/support/engine/filtered_colours.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/picture.hpp"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// Start-up is left to run until the clock stands here; the level is asked for only afterwards.
constexpr double kMenuShown = 3500;

// One hidden or fully transparent ancestor is enough to hide the object, so the walk goes from the
// object up to its root. A faint object, say with alpha 0.1, still counts as shown.
bool shown(const engine::DisplayObject& o) {
  for (const engine::DisplayObject* p = &o; p; p = p->parent())
    if (!p->isVisible || p->alpha <= 0) return false;
  return true;
}

// Everything drawn, in drawing order.
void leaves(const engine::Group& g, std::vector<engine::DisplayObject*>& out) {
  // Goes depth first and lists only what is not a group. The pointers are borrowed from the tree,
  // so they hold only while the tree keeps these objects.
  for (const auto& child : g.children()) {
    if (child->isGroup())
      leaves(static_cast<const engine::Group&>(*child), out);
    else
      out.push_back(child.get());
  }
}

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 past the end
};

PixelBox pixelsOf(const engine::Screen& screen, const engine::DisplayObject::Bounds& b) {
  const engine::Affine m = screen.contentToPixels();
  const engine::Point a = m.apply({b.xMin, b.yMin}), c = m.apply({b.xMax, b.yMax});
  return {static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::ceil(c.x)),
          static_cast<int>(std::ceil(c.y))};
}

struct SeamCase {
  int level;
  int width, height;
};

std::vector<SeamCase> cases() {
  std::vector<SeamCase> list;
  for (int level : play::levelNumbers())
    for (const auto& [w, h] : {std::pair{1425, 900}, std::pair{1423, 800}, std::pair{1024, 768}})
      list.push_back({level, w, h});
  return list;
}

class WallSeams : public testing::TestWithParam<SeamCase> {};

TEST_P(WallSeams, EveryPixelAcrossAWallIsOneOfItsFilteredImagesColours) {
  const SeamCase c = GetParam();
  HarnessOptions o;
  o.content.reset();
  o.window = {c.width, c.height};
  o.files = {{"lives.data", "3"}};
  Harness h(o);
  h.runUntil(kMenuShown);
  h.rt().scenes().gotoScene("level" + std::to_string(c.level), {engine::Effect::Fade, 400, {}, false});
  h.runFor(3000);  // rising walls have risen

  std::vector<engine::DisplayObject*> drawn;
  leaves(h.rt().display().stage(), drawn);
  leaves(h.rt().display().systemLayer(), drawn);
  int walls = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto* wall = dynamic_cast<const engine::Rect*>(drawn[i]);
    if (!wall || !wall->imageFill || !wall->imageFill->texture || !shown(*wall)) continue;
    if (wall->fill.r != 1 || wall->fill.g != 1 || wall->fill.b != 1 || !wall->imageFill->texture->opaque()) continue;
    // The wall as it is drawn, with nothing over it.
    std::vector<engine::DisplayObject*> over;
    for (std::size_t j = i + 1; j < drawn.size(); ++j)
      if (drawn[j]->isVisible) over.push_back(drawn[j]), drawn[j]->isVisible = false;
    const testing_support::Picture shot = testing_support::screenshotOf(h.rt());
    for (auto* o : over) o->isVisible = true;
    ASSERT_EQ(shot.width, c.width);

    const double pixelsPerUnit = h.rt().screen().scale;
    const std::set<std::uint32_t> colours =
        testing_support::filteredColours(*wall->imageFill->texture, wall->width() * std::abs(wall->imageFill->scaleX) * pixelsPerUnit,
                                         wall->height() * std::abs(wall->imageFill->scaleY) * pixelsPerUnit);
    // The pixels whose centres lie within half a pixel of the wall's own row and column through the middle of what
    // shows of it, inside the screen and three pixels clear of its edges (which a stroke, the last part-pixel or a
    // smooth edge may colour).
    const engine::Affine toPixels = h.rt().screen().contentToPixels() * wall->contentTransform();
    const engine::Affine toLocal = toPixels.inverse();
    const double acrossX = std::hypot(toPixels.a, toPixels.b), acrossY = std::hypot(toPixels.c, toPixels.d);  // a unit's pixels
    const double w = wall->width(), ht = wall->height();
    PixelBox box = pixelsOf(h.rt().screen(), wall->contentBounds());
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, shot.width), std::min(box.y1, shot.height)};
    const engine::Point mid = toLocal.apply({(box.x0 + box.x1) / 2 + 0.5, (box.y0 + box.y1) / 2 + 0.5});  // a pixel's centre
    std::vector<std::pair<int, int>> across;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const engine::Point p = toLocal.apply({x + 0.5, y + 0.5});
        const bool inside = p.x * acrossX >= 3 && (w - p.x) * acrossX >= 3 && p.y * acrossY >= 3 && (ht - p.y) * acrossY >= 3;
        if (inside && (std::abs(p.x - mid.x) * acrossX < 0.5 || std::abs(p.y - mid.y) * acrossY < 0.5)) across.emplace_back(x, y);
      }
    if (across.empty()) continue;
    ++walls;
    int strays = 0;
    std::string first;
    for (const auto& [x, y] : across)
      if (!colours.count(shot.at(x, y)) && strays++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(strays, 0) << "wall \"" << wall->name << "\" of level " << c.level << " at " << c.width << "x" << c.height
                         << ": " << strays << " of " << across.size() << " pixels are not its image's, the first at " << first;
  }
  if (c.level == 1 || c.level == 2 || c.level == 5 || c.level == 6 || c.level == 13 || c.level == 16 || c.level == 19) {
    EXPECT_GT(walls, 0) << "no wall was looked at";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WallSeams, testing::ValuesIn(cases()), [](const auto& info) {
  return "level" + std::to_string(info.param.level) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
});

}  // namespace
