#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/display/filtered_scale.hpp"
#include "engine/display/scaled_copies.hpp"
#include "engine/display/transition.hpp"
#include "tests/support/engine/display_fixture.hpp"
#include "tests/support/engine/filtered_colours.hpp"

using namespace engine;
using testing_support::DisplayFixture;

namespace {

// Frame numbers count from 1 within the sheet, while the function under test gives an offset from
// the sequence's first frame.
struct SequenceCase {
  const char* what;
  Sequence seq;
  // A double, because display frames fall between whole milliseconds: 1000.0 / 30 is 33.33.
  double elapsedMs;
  int frame;  // expected frame number
};

// The time per frame is the duration divided by the count. For the comet that is 8000 / 50 = 160
// ms, so 4959 ms is still offset 30 (frame 31) and 4960 ms is offset 31 (frame 32).
TEST(SpriteSequences, FrameSelectedByElapsedTime) {
  const Sequence comet{"Cometa", 1, 50, 8000, 0};
  // The final 1 plays the sequence once, so past its end the offset stays at 24 and the frame at
  // 26 + 24 = 50. A final 0, as in the other two, loops: 8000 ms is frame 1 again.
  const Sequence eating{"A2", 26, 25, 1000, 1};
  // 500 / 24 is 20.83 ms a frame, shorter than a display frame of 33.33 ms. The first display
  // frame lands on offset 1 and the second, at 66.67 ms, on offset 3, so frame 3 is never shown.
  const Sequence waterfall{"Cascadai", 1, 24, 500, 0};
  const SequenceCase cases[] = {
      {"start", comet, 0, 1},
      {"one frame of 160 ms", comet, 160, 2},
      {"last frame in view", comet, 4960 - 1, 31},
      {"first empty frame", comet, 4960, 32},
      {"last frame of the loop", comet, 7999, 50},
      {"looped", comet, 8000, 1},
      {"played once, midway", eating, 520, 26 + 13},
      {"played once, ends on its last frame", eating, 1000, 50},
      {"played once, stays there", eating, 60000, 50},
      {"shorter than a display frame skips frames", waterfall, 1000.0 / 30, 2},
      {"two display frames", waterfall, 2000.0 / 30, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(c.seq.start + sequenceFrameOffset(c.seq, c.elapsedMs), c.frame) << c.what;
}

// A sheet of two frames: a full red square and a trimmed blue one in the lower right of its box.
struct SheetFiles {
  // One folder per process: the test cases run side by side as separate processes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glomble-display-test-" + std::to_string(::getpid()));
  // Writes each image at both resolutions. The files must exist before a Resources or a
  // DisplayFixture is asked for them, so tests construct this struct first.
  SheetFiles() {
    std::filesystem::create_directories(dir);
    write("sheet.png", 1);
    write("sheet@2x.png", 2);
    write("plain.png", 1, 30, 20);
    write("plain@2x.png", 2, 30, 20);
  }
  // 24×12 units: frame 1 at (0,0) 10×10 red, frame 2 at (12,0) 4×4 blue.
  void write(const char* name, int k, int w = 24, int h = 12) {
    // Pixel sizes are the unit sizes times k, so the @2x file shows the same picture with twice
    // the pixels each way.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * k, h * k, 32, SDL_PIXELFORMAT_ARGB8888);
    // The ground is fully transparent, so whatever lies behind the image shows wherever neither
    // square does.
    SDL_FillRect(s, nullptr, 0x00000000);
    SDL_Rect red{0, 0, 10 * k, 10 * k}, blue{12 * k, 0, 4 * k, 4 * k};
    SDL_FillRect(s, &red, 0xFFFF0000);
    SDL_FillRect(s, &blue, 0xFF0000FF);
    IMG_SavePNG(s, (dir / name).c_str());
    SDL_FreeSurface(s);
  }
  static SheetData data() {
    SheetData d;
    d.sheetWidth = 24;
    d.sheetHeight = 12;
    d.frames.push_back({0, 0, 10, 10});
    // The 4×4 blue part sits at (6,6) in an untrimmed box of 10×10, so it covers 6 to 10 on both
    // axes once drawn.
    d.frames.push_back({12, 0, 4, 4, true, 6, 6, 10, 10});
    return d;
  }
};

// The parameter is the number of pixels per content unit.
class SpriteDrawing : public ::testing::TestWithParam<double> {};

// Probes are given in units and multiplied by k, so the same points of the sprite are looked at in
// both resolutions.
TEST_P(SpriteDrawing, TrimmedFrameSitsAtItsOffsetAtEitherResolution) {
  SheetFiles files;
  DisplayFixture f(40, 40, GetParam(), files.dir.string());
  auto sheet = f.display.newImageSheet("sheet.png", SheetFiles::data());
  // Two frames in 1000 ms make 500 ms each, so the run to 600 ms below is well inside frame 2.
  auto sprite = f.display.newSprite(nullptr, sheet, {{"a", 1, 2, 1000, 0}});
  // With the anchor at the top left and the position left at the origin, box coordinates and
  // content coordinates are the same.
  sprite->anchorX = sprite->anchorY = 0;
  // The width is that of the box, which the trimmed frame shares with the full one.
  EXPECT_DOUBLE_EQ(sprite->width(), 10);
  const int k = static_cast<int>(GetParam());
  EXPECT_EQ(f.pixel(5 * k, 5 * k), 0xFF0000u);  // frame 1 fills the box
  sprite->setSequence("a");
  sprite->play();
  f.runUntil(600);  // frame 2
  EXPECT_EQ(sprite->frame(), 2);
  EXPECT_EQ(f.pixel(2 * k, 2 * k), 0x000000u);  // trimmed away
  EXPECT_EQ(f.pixel(7 * k, 7 * k), 0x0000FFu);  // at its offset
  // Just outside the 10-unit box: blue here would mean that the part was drawn too far along or
  // too large.
  EXPECT_EQ(f.pixel(11 * k, 11 * k), 0x000000u);
}

// The generator supplies readable test names; a name made from 1.0 itself would not do, since
// GoogleTest allows no dot in one.
INSTANTIATE_TEST_SUITE_P(Resolutions, SpriteDrawing, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? "Normal" : "Double"; });

TEST(Resources, DoubleResolutionFromAScaleOf1_3) {
  SheetFiles files;
  struct Case {
    double scale;
    int expectPixels;
  } cases[] = {{0.9, 30}, {1.0, 30}, {1.29, 30}, {1.3, 60}, {1.35, 60}, {1.71, 60}};
  for (const auto& c : cases) {
    // Nothing is drawn here, so the null first argument is enough for reading an image's sizes.
    Resources res(nullptr, files.dir.string(), c.scale);
    const auto tex = res.image("plain.png");
    EXPECT_EQ(tex->pixelWidth, c.expectPixels) << "scale " << c.scale;
    EXPECT_DOUBLE_EQ(tex->width, 30) << "the content size stays the same at scale " << c.scale;
  }
}

// A run that never looks (headless) knows each image by its size and decodes only what it draws.
TEST(Resources, DecodedAtTheFirstDrawItIsTheImageLoadedAtOnce) {
  SheetFiles files;
  // One scale on each side of the switch to the @2x file, so the sizes must agree for both files.
  for (double scale : {1.0, 1.3}) {
    DisplayFixture eager(30, 20, scale, files.dir.string());
    DisplayFixture lazy(30, 20, scale, files.dir.string(), true);
    const auto loaded = eager.resources.image("plain.png");
    const auto sized = lazy.resources.image("plain.png");
    EXPECT_EQ(sized->pixelWidth, loaded->pixelWidth) << "scale " << scale;
    EXPECT_EQ(sized->pixelHeight, loaded->pixelHeight) << "scale " << scale;
    EXPECT_DOUBLE_EQ(sized->width, 30);
    // Must come before the first call of pixel, which draws and so brings the texture in.
    EXPECT_EQ(lazy.resources.textureBytes(), 0u) << "nothing decoded before a draw";
    for (DisplayFixture* f : {&eager, &lazy}) {
      auto image = f->display.newImage(&f->display.stage(), "plain.png");
      image->anchorX = image->anchorY = 0;
    }
    // Five units in from the corner, inside the red square of 10 units: pixel 5 at scale 1.0, and
    // 6 at 1.3, where 6.5 is cut down.
    const int k = static_cast<int>(scale * 5);
    EXPECT_EQ(lazy.pixel(k, k), eager.pixel(k, k)) << "scale " << scale;
    EXPECT_EQ(lazy.pixel(k, k), 0xFF0000u);
    // Equal byte counts after the draw show that the late decode ends with as much texture memory
    // as the early one.
    EXPECT_EQ(lazy.resources.textureBytes(), eager.resources.textureBytes());
  }
}

// What nothing shows any more is let go, its double-resolution twin with it; asked for again, it is loaded anew and
// draws as before.
TEST(Resources, AnImageNothingHoldsIsLetGoAndLoadedAgainWhenAsked) {
  SheetFiles files;
  DisplayFixture f(60, 40, 1.0, files.dir.string());
  auto image = f.display.newImage(nullptr, "plain.png", 60, 40);  // enlarged past its pixels: from its twin
  image->anchorX = image->anchorY = 0;
  const std::vector<std::uint32_t> before = f.drawnFrame();
  const std::size_t bytes = f.resources.textureBytes();
  EXPECT_EQ(bytes, (30 * 20 + 60 * 40) * 4u) << "the image and its twin";
  std::weak_ptr<const Texture> held = f.resources.image("plain.png");
  f.resources.releaseUnused();
  EXPECT_FALSE(held.expired()) << "an image still shown";
  EXPECT_EQ(f.resources.textureBytes(), bytes);
  image->removeSelf();
  image.reset();
  f.resources.releaseUnused();
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(f.resources.textureBytes(), 0u);
  auto again = f.display.newImage(nullptr, "plain.png", 60, 40);
  again->anchorX = again->anchorY = 0;
  EXPECT_EQ(f.drawnFrame(), before);
}

TEST(Resources, MissingImageLogsAndDrawsAMagentaBox) {
  setLogQuiet(true);
  // The log outlives a single test, so older entries are dropped to make the check for a non-empty
  // log mean something.
  clearLoggedErrors();
  DisplayFixture f(40, 40, 1.0, "/nonexistent");
  auto img = f.display.newImage(nullptr, "nothing.png", 20, 20);
  // The default anchor is the centre, so the 20×20 box covers 0 to 20 on both axes and the probe
  // at (10,10) hits its middle.
  img->x = img->y = 10;
  // An ASSERT and not an EXPECT, because back() on an empty list is undefined.
  ASSERT_FALSE(loggedErrors().empty());
  EXPECT_NE(loggedErrors().back().find("nothing.png"), std::string::npos);
  EXPECT_EQ(f.pixel(10, 10), 0xFF00FFu);
  setLogQuiet(false);
}

// Removal has to reach down two levels: the rectangle hangs directly in the group, the circle in a
// group inside it.
TEST(DisplayTree, RemovingAGroupEmptiesTheHandlesOfEverythingInIt) {
  DisplayFixture f;
  auto g = f.display.newGroup();
  Handle<Rect> child = f.display.newRect(g.get(), 0, 0, 10, 10);
  auto inner = f.display.newGroup(g.get());
  Handle<Circle> deep = f.display.newCircle(inner.get(), 0, 0, 5);
  Handle<Group> group = g;
  // The test lets go of its own pointers before the removal. That the child still exists
  // afterwards shows that something other than these pointers keeps the tree alive.
  g.reset();
  inner.reset();
  ASSERT_TRUE(child);
  group.remove();
  EXPECT_FALSE(child);
  EXPECT_FALSE(deep);
  EXPECT_FALSE(group);
  group.remove();  // removing what is gone does nothing
  child.remove();
}

// The children's list is the drawing order, back to front. From a, b, c the moves give b, c, a,
// then c, b, a, and last b, c, a.
TEST(DisplayTree, DrawingOrderMoves) {
  DisplayFixture f;
  auto g = f.display.newGroup();
  auto a = f.display.newRect(g.get(), 0, 0, 1, 1);
  auto b = f.display.newRect(g.get(), 0, 0, 1, 1);
  auto c = f.display.newRect(g.get(), 0, 0, 1, 1);
  a->toFront();
  EXPECT_EQ(g->children().back(), a);
  c->toBack();
  EXPECT_EQ(g->children().front(), c);
  // Inserting a child that is already in the group moves it, which is why the count below is still
  // 3.
  g->insert(0, b);
  EXPECT_EQ(g->children().front(), b);
  EXPECT_EQ(g->numChildren(), 3u);
}

// Bounds are the upright box around the object after its own transform and those of its parents.
TEST(DisplayTree, ContentBoundsFollowAnchorRotationAndScale) {
  DisplayFixture f;
  auto r = f.display.newRect(nullptr, 100, 100, 50, 20);
  r->anchorX = 0;
  r->anchorY = 0;
  auto b = r->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 100);
  EXPECT_DOUBLE_EQ(b.xMax, 150);
  // The corner stays at (100,100) while the 50 units of width now run down and the 20 of height
  // run left: x from 80 to 100, y from 100 to 150.
  r->rotation = 90;  // turns clockwise about its top-left corner
  b = r->contentBounds();
  // Compared with a tolerance, since the sine and cosine of a quarter turn are not exact in
  // floating point.
  EXPECT_NEAR(b.xMin, 80, 1e-9);
  EXPECT_NEAR(b.xMax, 100, 1e-9);
  EXPECT_NEAR(b.yMax, 150, 1e-9);
  auto g = f.display.newGroup();
  g->xScale = g->yScale = 2;
  g->x = 10;
  // Centred on (5,5), the square runs from 0 to 10 inside the group. Doubled and shifted by the
  // group's x of 10, that becomes 10 to 30.
  auto inside = f.display.newRect(g.get(), 5, 5, 10, 10);
  b = inside->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 10 + 2 * 0);
  EXPECT_DOUBLE_EQ(b.xMax, 10 + 2 * 10);
}

TEST(DisplayTree, RepeatingFillTilesTheRectangle) {
  SheetFiles files;
  DisplayFixture f(40, 40, 1.0, files.dir.string());
  // The sheet image (24×12: red square at its left, blue at 12..16) repeated at half scale: tiles of 20×10.
  auto r = f.display.newRect(nullptr, 0, 0, 40, 20);
  r->anchorX = r->anchorY = 0;
  // The two 0.5 are fractions of the rectangle and not of the image: 40 × 0.5 by 20 × 0.5 gives
  // the 20×10 tile, into which the 24×12 image is stretched.
  r->imageFill = ImageFill{f.resources.image("sheet.png"), 0.5, 0.5, 0, 0};
  // One tile is centred on the rectangle: columns start at 10 and 30, rows at 5 and 15.
  struct Probe {
    int x, y;
    std::uint32_t colour;
  } probes[] = {{12, 7, 0xFF0000u}, {32, 7, 0xFF0000u}, {12, 17, 0xFF0000u}, {21, 7, 0x0000FFu}, {27, 7, 0x000000u},
                {2, 2, 0x000000u}};
  for (const auto& p : probes) EXPECT_EQ(f.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// The same tiles with the image turned clockwise in each: its top-left red square now lies at the tile's
// top-right, and the blue square below it.
TEST(DisplayTree, QuarterTurnedFillTurnsTheImageInEachTile) {
  SheetFiles files;
  DisplayFixture f(40, 40, 1.0, files.dir.string());
  auto r = f.display.newRect(nullptr, 0, 0, 40, 20);
  r->anchorX = r->anchorY = 0;
  // The turned image is 12×24 but still fills a 20×10 tile. In the tile at (10,5) red covers about
  // x 13.3 to 30 and y 5 to 9.2, blue about x 23.3 to 30 and y 10 to 11.7.
  r->imageFill = ImageFill{f.resources.turnedImage("sheet.png"), 0.5, 0.5, 0, 0};
  struct Probe {
    int x, y;
    std::uint32_t colour;
  } probes[] = {{20, 7, 0xFF0000u}, {11, 7, 0x000000u}, {26, 10, 0x0000FFu}, {22, 10, 0x000000u},
                {0, 7, 0xFF0000u},  {20, 17, 0xFF0000u}};
  for (const auto& p : probes) EXPECT_EQ(f.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// Images for drawing cases: one without alpha, one opaque with an alpha channel, one with soft edges (every alpha
// from 0 to 255) and fully transparent corners, and a plain white one.
struct DrawingFiles {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glomble-drawing-test-" + std::to_string(::getpid()));
  DrawingFiles() {
    std::filesystem::create_directories(dir);
    write("solid.png", SDL_PIXELFORMAT_RGB24, [](int x, int y) { return SDL_Color{Uint8(x * 9), Uint8(y * 11), 90, 255}; });
    write("opaque.png", SDL_PIXELFORMAT_RGBA32, [](int x, int y) { return SDL_Color{200, Uint8(x * 7), Uint8(y * 5), 255}; });
    write("soft.png", SDL_PIXELFORMAT_RGBA32, [](int x, int y) {
      const int d = std::abs(x - 12) + std::abs(y - 12);
      return SDL_Color{Uint8(240 - x * 3), 120, Uint8(y * 9), Uint8(std::clamp(255 - (d - 4) * 32, 0, 255))};
    });
    write("white.png", SDL_PIXELFORMAT_RGBA32, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
  }
  template <class Colour>
  void write(const char* name, Uint32 format, Colour colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, format);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const SDL_Color c = colour(x, y);
        const Uint32 px = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, &px,
                    s->format->BytesPerPixel);
      }
    IMG_SavePNG(s, (dir / name).c_str());
    SDL_FreeSurface(s);
  }
};

// Copies of a tile meet exactly wherever the fill lies and however it is scaled: no pixel inside the rectangle
// shows anything but the colours of the image filtered to the tile's size, neither through a gap between copies
// nor at a clipped copy.
TEST(SoftwareDrawing, RepeatingFillsHaveNoSeams) {
  DrawingFiles files;
  struct SeamCase {
    const char* what;
    double pixelsPerUnit, x, y, w, h, scaleX, scaleY, offsetX, offsetY;
    bool turned = false;
    double rotation = 0;  // about the top-left corner
  } cases[] = {
      {"1:1 on whole units", 1, 4, 4, 100, 60, 1, 1, 0, 0},
      {"fractional place and scale", 1, 3.6, 2.3, 101.7, 63.1, 0.37, 0.41, 0.13, 0.29},
      {"design size to a 4:3 screen", 1024.0 / 1425, 10.4, 7.7, 150.3, 80.9, 0.8, 0.55, 0.5, 0},
      {"design size to a 16:9 screen", 800.0 / 900, 5.2, 3.1, 120.9, 70.6, 0.63, 0.3, 0.25, 0.4},
      {"a tall thin pillar's tiles", 0.71, 20.5, 1.5, 33.3, 140.2, 0.8, 0.05, 0, 0},
      {"double resolution", 2, 2.3, 1.7, 60.2, 40.9, 0.33, 0.47, 0.1, 0.6},
      {"turned a quarter", 1024.0 / 1425, 9.9, 4.2, 130.7, 77.3, 0.45, 0.6, 0.2, 0.1, true},
      {"rotated", 1, 60.3, 5.6, 90.2, 50.7, 0.37, 0.41, 0.13, 0.29, false, 30},
      {"rotated and turned", 800.0 / 900, 70.3, 10.6, 100.2, 45.7, 0.4, 0.7, 0.1, 0.2, true, -20},
  };
  for (const SeamCase& c : cases) {
    for (bool reference : {false, true}) {
      DisplayFixture f(180, 160, c.pixelsPerUnit, files.dir.string());
      f.renderer.setReferenceDrawing(reference);
      auto wall = f.display.newRect(nullptr, 0, 0, c.w, c.h);
      wall->anchorX = wall->anchorY = 0;
      wall->x = c.x;
      wall->y = c.y;
      wall->rotation = c.rotation;
      auto& images = f.resources;
      wall->imageFill = ImageFill{c.turned ? images.turnedImage("solid.png") : images.image("solid.png"), c.scaleX, c.scaleY,
                                  c.offsetX, c.offsetY};
      const auto frame = f.drawnFrame();
      const std::set<std::uint32_t> tileColours = testing_support::filteredColours(
          *wall->imageFill->texture, c.w * c.scaleX * c.pixelsPerUnit, c.h * c.scaleY * c.pixelsPerUnit);
      // Pixels whose centre lies inside the wall, two pixels in from its edges.
      const double inset = 2 / c.pixelsPerUnit, turn = -c.rotation * M_PI / 180;
      int strays = 0, looked = 0;
      std::string first;
      for (int y = 0; y < f.surface->h; ++y)
        for (int x = 0; x < f.surface->w; ++x) {
          const double dx = (x + 0.5) / c.pixelsPerUnit - c.x, dy = (y + 0.5) / c.pixelsPerUnit - c.y;
          const double lx = dx * std::cos(turn) - dy * std::sin(turn), ly = dx * std::sin(turn) + dy * std::cos(turn);
          if (lx < inset || ly < inset || lx > c.w - inset || ly > c.h - inset) continue;
          ++looked;
          if (!tileColours.count(frame[static_cast<std::size_t>(y * f.surface->w + x)] & 0xFFFFFFu) && strays++ == 0)
            first = std::to_string(x) + "," + std::to_string(y);
        }
      EXPECT_GT(looked, 1000) << c.what;
      EXPECT_EQ(strays, 0) << c.what << (reference ? ", SDL's own path" : "") << ": first at " << first;
    }
  }
}

// One image of every kind side by side, overlapping, so that a blend has something to blend with.
void addBackdrop(DisplayFixture& f) {
  double left = 0;
  for (const char* backdrop : {"solid.png", "soft.png", "opaque.png"}) {
    auto b = f.display.newImage(nullptr, backdrop, 30, 30);
    b->anchorX = b->anchorY = 0;
    b->x = left;
    b->y = 15;
    left += 25;
  }
}

struct DrawingCase {
  const char* what;
  const char* file;
  double x, y, w, h;  // where the image lies (top-left corner), in the 80 × 60 frame
  double alpha = 1, rotation = 0;
  // A case that writes {} here gets Color's own defaults and not the ones given on this line,
  // which apply when the value is left out.
  Color tint{1, 1, 1, 1};
  std::optional<Group::Clip> mask;  // around the image, in frame coordinates
};

// Each shortcut of software drawing gives the pixels of SDL's own general path, drawn over a backdrop of every
// kind of image so that blends have something to blend with.
TEST(SoftwareDrawing, ShortcutsGiveThePixelsOfTheReference) {
  DrawingFiles files;
  const DrawingCase cases[] = {
      {"1:1", "soft.png", 10, 10, 24, 24},
      {"1:1 without alpha", "solid.png", 10, 10, 24, 24},
      {"scaled up", "soft.png", 5, 3, 61, 47},
      {"scaled down", "soft.png", 20, 20, 17, 13},
      {"scaled across the left and top edges", "soft.png", -9, -7, 40, 36},
      {"scaled across the right and bottom edges", "opaque.png", 55, 40, 40, 30},
      {"1:1 across an edge", "soft.png", 70, -5, 24, 24},
      {"faded", "soft.png", 10, 10, 24, 24, 0.4},
      {"faded and scaled", "soft.png", 8, 6, 50, 40, 0.6},
      {"faded without alpha", "solid.png", 8, 6, 24, 24, 0.5},
      {"faded opaque", "opaque.png", 8, 6, 30, 24, 0.7},
      {"tinted", "soft.png", 10, 10, 24, 24, 1, 0, {1, 0.5, 0.2, 1}},
      {"tinted and scaled", "opaque.png", 10, 10, 33, 29, 1, 0, {0.3, 1, 0.6, 1}},
      {"rotated", "soft.png", 20, 10, 30, 30, 1, 33},
      {"inside a mask", "soft.png", 10, 10, 40, 30, 1, 0, {}, Group::Clip{5, 5, 60, 45}},
      {"scaled across a mask's edge", "soft.png", 10, 10, 40, 30, 1, 0, {}, Group::Clip{20, 15, 22, 30}},
      {"1:1 across a mask's edge", "opaque.png", 10, 10, 24, 24, 1, 0, {}, Group::Clip{20, 15, 30, 30}},
      {"covering the frame", "solid.png", -3, -2, 90, 70},
      {"covering the frame, 1:1", "solid.png", 0, 0, 80, 60},
  };
  for (const DrawingCase& c : cases) {
    DisplayFixture f(80, 60, 1.0, files.dir.string());
    addBackdrop(f);
    auto parent = f.display.newGroup();
    if (c.mask) parent->clip = c.mask;
    auto image = f.display.newImage(parent.get(), c.file, c.w, c.h);
    image->anchorX = image->anchorY = 0;
    image->x = c.x;
    image->y = c.y;
    image->alpha = c.alpha;
    image->rotation = c.rotation;
    image->tint = c.tint;
    const auto fast = f.drawnFrame(), again = f.drawnFrame();
    f.renderer.setReferenceDrawing(true);
    const auto reference = f.drawnFrame();
    EXPECT_EQ(fast, reference) << c.what;
    EXPECT_EQ(again, reference) << c.what << ", drawn again";
  }
}

// Images with hard edges for the scaling cases: a diagonal between two opaque colours, one between an opaque
// colour and nothing, and a one-pixel checkerboard; and a sheet whose second frame holds the transparent diagonal.
struct EdgeFiles {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glomble-edge-test-" + std::to_string(::getpid()));
  static SDL_Color diagonal(int x, int y) { return x > y ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 80, 255}; }
  static SDL_Color fading(int x, int y) { return x > y ? SDL_Color{255, 128, 0, 255} : SDL_Color{0, 0, 0, 0}; }
  static SDL_Color checkers(int x, int y) { return (x + y) % 2 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255}; }
  EdgeFiles() {
    std::filesystem::create_directories(dir);
    write("diagonal.png", 40, 40, diagonal);
    write("fading.png", 40, 40, fading);
    write("checkers.png", 40, 40, checkers);
    write("sheet.png", 90, 44, [](int x, int y) { return x >= 46 && x < 86 && y >= 2 && y < 42 ? fading(x - 46, y - 2) : SDL_Color{}; });
  }
  template <class Colour>
  void write(const char* name, int w, int h, Colour colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const SDL_Color c = colour(x, y);
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
      }
    IMG_SavePNG(s, (dir / name).c_str());
    SDL_FreeSurface(s);
  }
  static SheetData sheet() {
    SheetData d;
    d.sheetWidth = 90;
    d.sheetHeight = 44;
    d.frames.push_back({2, 2, 40, 40});
    d.frames.push_back({46, 2, 40, 40});
    return d;
  }
};

// Where along row y of the frame the red channel first reaches half way, between pixel centres; none if it never does.
std::optional<double> halfWay(const std::vector<std::uint32_t>& frame, int width, int y, int x0, int x1) {
  auto red = [&](int x) { return static_cast<double>((frame[static_cast<std::size_t>(y * width + x)] >> 16) & 0xFF); };
  for (int x = x0 + 1; x < x1; ++x)
    if (red(x) >= 127.5 && red(x - 1) < 127.5) return x - 1 + (127.5 - red(x - 1)) / (red(x) - red(x - 1));
  return std::nullopt;
}

// Drawn larger than its pixels, a hard diagonal edge moves one pixel a row, as the image does, and never in steps
// of whole source pixels; drawn smaller, every source row and column counts, so a checkerboard turns grey.
TEST(SoftwareDrawing, ScaledImagesShowNoStepsOfTheirPixels) {
  EdgeFiles files;
  struct EdgeCase {
    const char* what;
    const char* file;  // null: the sheet's second frame
    double scale;
  } cases[] = {
      {"opaque edge", "diagonal.png", 1.3},     {"opaque edge", "diagonal.png", 2},   {"opaque edge", "diagonal.png", 2.7},
      {"transparent edge", "fading.png", 1.6},  {"transparent edge", "fading.png", 2.7},
      {"sheet frame", nullptr, 1.3},            {"sheet frame", nullptr, 2.7},
      {"checkerboard", "checkers.png", 0.5},    {"checkerboard", "checkers.png", 0.7}, {"checkerboard", "checkers.png", 0.9},
  };
  constexpr int kAt = 5;
  for (const EdgeCase& c : cases)
    for (bool reference : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << c.scale << (reference ? ", reference" : ""));
      DisplayFixture f(130, 130, 1.0, files.dir.string());
      f.renderer.setReferenceDrawing(reference);
      const double size = 40 * c.scale;
      std::shared_ptr<DisplayObject> shown;
      if (c.file) {
        shown = f.display.newImage(nullptr, c.file, size, size);
      } else {
        auto sprite = f.display.newSprite(nullptr, f.display.newImageSheet("sheet.png", EdgeFiles::sheet()), {{"b", 2, 1, 1000, 0}});
        sprite->setSequence("b");
        sprite->xScale = sprite->yScale = c.scale;
        shown = sprite;
      }
      shown->anchorX = shown->anchorY = 0;
      shown->x = shown->y = kAt;
      const auto frame = f.drawnFrame();
      const int pixels = static_cast<int>(size);
      if (c.scale < 1) {
        int dropped = 0;
        std::string first;
        for (int y = kAt + 1; y < kAt + pixels - 1; ++y)
          for (int x = kAt + 1; x < kAt + pixels - 1; ++x) {
            const int red = static_cast<int>((frame[static_cast<std::size_t>(y * 130 + x)] >> 16) & 0xFF);
            if ((red <= 40 || red >= 215) && dropped++ == 0) first = std::to_string(x) + "," + std::to_string(y);
          }
        EXPECT_EQ(dropped, 0) << "pixels of a single row or column, the first at " << first;
        continue;
      }
      // Rows clear of the image's own corners, where the edge runs into its sides.
      std::optional<double> before;
      int rows = 0;
      for (int y = kAt + pixels / 5; y < kAt + pixels * 4 / 5; ++y) {
        const std::optional<double> at = halfWay(frame, 130, y, kAt, kAt + pixels);
        ASSERT_TRUE(at) << "row " << y;
        if (before) {
          EXPECT_NEAR(*at - *before, 1.0, 0.5) << "a step of the edge at row " << y;
          ++rows;
        }
        before = at;
      }
      EXPECT_GT(rows, 10);
    }
}

// An image of one opaque colour, or transparent but for a block of it.
std::shared_ptr<Texture> plainTexture(int w, int h, std::optional<SDL_Rect> block = std::nullopt) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, block ? &*block : nullptr, 0xFF3080C0u);
  auto texture = std::make_shared<Texture>();
  texture->adopt(s, nullptr, true);
  return texture;
}

// The kept copies follow what the frames draw: a frame keeps every copy it drew, and the next frame that draws them
// again makes none anew; a copy goes once a frame draws its image by other copies, once its image is gone, and once
// it has not been drawn for a while.
TEST(ScaledCopies, KeptWhileTheFramesDrawThem) {
  const auto texture = plainTexture(20, 20), hidden = plainTexture(10, 10);
  auto gone = plainTexture(10, 10);
  ScaledCopies copies;
  const SDL_Rect whole{0, 0, 20, 20}, small{0, 0, 10, 10};
  std::vector<const ScaledCopy*> made;
  for (int size : {30, 40, 50}) made.push_back(copies.get(*texture, whole, size, size));
  copies.get(*hidden, small, 20, 20);
  copies.get(*gone, small, 20, 20);
  const std::size_t shown = (30 * 30 + 40 * 40 + 50 * 50) * 4u, others = 2 * 20 * 20 * 4u;
  EXPECT_EQ(copies.bytes(), shown + others);
  copies.newFrame();
  for (std::size_t i = 0; i < made.size(); ++i) {
    const int size = 30 + 10 * static_cast<int>(i);
    EXPECT_EQ(copies.get(*texture, whole, size, size), made[i]) << "the copy at " << size << " was made again";
  }
  EXPECT_EQ(copies.bytes(), shown + others) << "what the frame before drew, all of it, whatever its size";
  gone.reset();
  copies.newFrame();
  EXPECT_EQ(copies.bytes(), shown + others / 2) << "the copy of an image that is gone";
  copies.get(*texture, whole, 60, 60);
  copies.newFrame();
  EXPECT_EQ(copies.bytes(), 60 * 60 * 4u + others / 2) << "the copies of an image the frame drew at another size";
  // Three frames have ended since the hidden image was drawn.
  for (std::uint64_t ended = 3; ended < ScaledCopies::kRestFrames; ++ended) {
    copies.get(*texture, whole, 60, 60);
    copies.newFrame();
  }
  EXPECT_EQ(copies.bytes(), 60 * 60 * 4u + others / 2) << "the copy of an image hidden for a while is kept";
  copies.get(*texture, whole, 60, 60);
  copies.newFrame();
  EXPECT_EQ(copies.bytes(), 60 * 60 * 4u) << "the copy of an image hidden for longer";
}

// A copy keeps only its pixels that are not all transparent: those of the copy of the whole image, less what lies
// round them.
TEST(ScaledCopies, OnlyWhatIsNotTransparentIsKept) {
  const auto texture = plainTexture(40, 40, SDL_Rect{22, 10, 6, 4});
  const SDL_Rect whole{0, 0, 40, 40};
  SDL_Surface* full = filteredCopy(texture->surface(), whole, 100, 70);
  ScaledCopies copies;
  const ScaledCopy* copy = copies.get(*texture, whole, 100, 70);
  ASSERT_TRUE(copy && full);
  EXPECT_LT(copy->surface->w * copy->surface->h, 100 * 70 / 20);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) {
      const int kx = x - copy->x, ky = y - copy->y;
      const bool kept = kx >= 0 && ky >= 0 && kx < copy->surface->w && ky < copy->surface->h;
      const Uint32 expected = static_cast<const Uint32*>(full->pixels)[y * 100 + x];
      const Uint32 got = kept ? static_cast<const Uint32*>(copy->surface->pixels)[ky * copy->surface->pitch / 4 + kx] : 0;
      ASSERT_EQ(got, expected) << "at " << x << ", " << y;
    }
  SDL_FreeSurface(full);
}

// On a large screen the full-screen layers of a frame (three seen through one another here, more than 48 MiB
// together) are all kept from one frame to the next.
TEST(ScaledCopies, ALargeFrameKeepsItsFullScreenCopies) {
  DrawingFiles files;
  DisplayFixture f(2880, 1800, 1.0, files.dir.string());
  for (const char* file : {"solid.png", "opaque.png", "white.png"}) {
    auto layer = f.display.newImage(nullptr, file, 2880, 1800);
    layer->anchorX = layer->anchorY = 0;
    layer->alpha = 0.9;
  }
  f.drawnFrame();
  f.drawnFrame();
  EXPECT_EQ(f.renderer.scaledCopyBytes(), 3u * 2880 * 1800 * 4);
}

// A scene faded out of sight has the copies it will draw made ahead, from the images of its own and of a repeating
// fill, and a sprite's; once it shows, they draw what copies made at the draw would, and no image drawn at its own
// size, no shape, is made ahead.
TEST(SoftwareDrawing, WhatAFadedSceneWillDrawIsMadeAheadAndDrawsTheSame) {
  DrawingFiles files;
  SheetFiles sheets;
  std::filesystem::copy_file(sheets.dir / "sheet.png", files.dir / "sheet.png", std::filesystem::copy_options::overwrite_existing);
  DisplayFixture f(80, 60, 1.0, files.dir.string());
  addBackdrop(f);
  auto view = f.display.newGroup(&f.display.sceneLayer());
  view->alpha = 0;
  auto scaled = f.display.newImage(view.get(), "soft.png", 37, 29);
  scaled->x = scaled->y = 25;
  auto own = f.display.newImage(view.get(), "opaque.png", 24, 24);
  own->x = 60;
  own->y = 40;
  auto fill = f.display.newRect(view.get(), 40, 15, 50, 20);
  fill->imageFill = ImageFill{f.resources.image("solid.png"), 0.3, 0.5};
  fill->rotation = 12;
  auto sprite = f.display.newSprite(view.get(), f.display.newImageSheet("sheet.png", SheetFiles::data()), {{"a", 1, 2, 1000, 0}});
  sprite->xScale = sprite->yScale = 1.7;
  sprite->x = sprite->y = 12;
  f.display.prepareScenes(f.renderer, Affine{});
  EXPECT_EQ(f.renderer.scaledCopiesOnTheirWay(), 3u) << "the scaled image, the fill's tile, the sprite's frame";
  view->alpha = 1;
  const auto fast = f.drawnFrame();
  EXPECT_EQ(f.renderer.scaledCopiesOnTheirWay(), 0u);
  f.renderer.setReferenceDrawing(true);
  EXPECT_EQ(fast, f.drawnFrame());
}

// Rectangles are filled as rectangles, translucent ones blended here, to the pixels of SDL's own fill: over a
// backdrop of images, across the frame's edges, inside a mask, and covering the frame so that the clear is left out.
TEST(SoftwareDrawing, FilledRectanglesGiveThePixelsOfTheReference) {
  DrawingFiles files;
  struct FillCase {
    const char* what;
    double x, y, w, h;
    Color fill;
    std::optional<Group::Clip> mask;
  } cases[] = {
      {"opaque", 10, 12, 30, 20, {0.2, 0.6, 0.9, 1}},
      {"translucent", 10.4, 12.7, 30.2, 20.5, {0.9, 0.3, 0.1, 0.45}},
      {"faint", 3, 4, 70, 50, {1, 1, 1, 0.02}},
      {"across the edges", -10, -6, 50, 90, {0.1, 0.8, 0.2, 0.6}},
      {"inside a mask", 5, 5, 70, 50, {0.5, 0.5, 0.9, 0.7}, Group::Clip{20, 15, 22, 30}},
      {"covering the frame, translucent", -1, -1, 82, 62, {0, 0, 0, 0.5}},
      {"covering the frame, opaque", 0, 0, 80, 60, {0.3, 0.3, 0.3, 1}},
  };
  for (const FillCase& c : cases) {
    DisplayFixture f(80, 60, 1.0, files.dir.string());
    addBackdrop(f);
    auto parent = f.display.newGroup();
    if (c.mask) parent->clip = c.mask;
    auto rect = f.display.newRect(parent.get(), c.x, c.y, c.w, c.h);
    rect->anchorX = rect->anchorY = 0;
    rect->fill = c.fill;
    const auto fast = f.drawnFrame({0.4, 0.2, 0.1, 1});
    f.renderer.setReferenceDrawing(true);
    const auto reference = f.drawnFrame({0.4, 0.2, 0.1, 1});
    EXPECT_EQ(fast, reference) << c.what;
  }
}

// A rotated wall that holds still is drawn from a layer after its first frame; one that moves is drawn directly.
TEST(SoftwareDrawing, ARotatedFillDrawsTheSameFromItsLayer) {
  DrawingFiles files;
  DisplayFixture f(80, 60, 1.0, files.dir.string());
  auto wall = f.display.newRect(nullptr, 40, 30, 50, 20);
  wall->rotation = 25;
  wall->imageFill = ImageFill{f.resources.image("solid.png"), 0.3, 0.5, 0.1, 0};
  wall->strokeWidth = 1;
  wall->stroke = {0.2, 0.1, 0, 1};
  // Steps 0 and 1 show the wall in one place and steps 2 and 3 half a pixel further on, so both a
  // first and a repeated frame are compared at each place.
  for (int step = 0; step < 4; ++step) {
    if (step == 2) wall->x += 0.5;  // moved: a new layer after a frame drawn directly
    const auto fast = f.drawnFrame();
    f.renderer.setReferenceDrawing(true);
    const auto reference = f.drawnFrame();
    // Without switching back, the next step would compare the reference with itself.
    f.renderer.setReferenceDrawing(false);
    EXPECT_EQ(fast, reference) << "frame " << step;
  }
}

// A white shape turned on black, 150 × 60 from (20, 30): across its top edge, at a shallow angle and a steeper one,
// the pixels of each column add up to just how much of the column lies under the edge, so that the edge moves
// smoothly from column to column, never in steps of whole pixels; where it crosses a column inside a pixel, that
// pixel is grey.
TEST(SoftwareDrawing, TurnedEdgesCoverEachPixelByItsShare) {
  DrawingFiles files;
  constexpr double kX = 20, kY = 30, kW = 150, kH = 60;
  struct EdgeCase {
    const char* what;
    // The shape turned by the angle in degrees about (kX, kY), and how far its top edge lies out from the box's.
    std::function<std::shared_ptr<DisplayObject>(DisplayFixture&, double)> make;
    double outset = 0;
  };
  auto box = [](std::shared_ptr<DisplayObject> o, double degrees) {
    o->anchorX = o->anchorY = 0;
    o->x = kX;
    o->y = kY;
    o->rotation = degrees;
    return o;
  };
  auto rect = [&](DisplayFixture& f, double degrees) {
    auto r = f.display.newRect(nullptr, 0, 0, kW, kH);
    return std::pair{r, box(r, degrees)};
  };
  const EdgeCase cases[] = {
      {"a turned image", [&](DisplayFixture& f, double a) { return box(f.display.newImage(nullptr, "white.png", kW, kH), a); }},
      {"a turned rectangle", [&](DisplayFixture& f, double a) { return rect(f, a).second; }},
      {"a turned fill's outline",
       [&](DisplayFixture& f, double a) {
         auto [r, shape] = rect(f, a);
         r->imageFill = ImageFill{f.resources.image("white.png"), 0.3, 0.45, 0.1, 0.2};
         return shape;
       }},
      {"a turned stroke",
       [&](DisplayFixture& f, double a) {
         auto [r, shape] = rect(f, a);
         r->strokeWidth = 3;
         r->stroke = {1, 1, 1, 1};
         return shape;
       },
       1.5},
      {"a thick line",
       [&](DisplayFixture& f, double a) {
         const double t = a * M_PI / 180;
         const Point from{kX - kH / 2 * std::sin(t), kY + kH / 2 * std::cos(t)};
         auto line = f.display.newLine(nullptr, from.x, from.y, from.x + kW * std::cos(t), from.y + kW * std::sin(t));
         line->strokeWidth = kH;
         return std::shared_ptr<DisplayObject>(line);
       }},
  };
  for (const EdgeCase& c : cases)
    for (double degrees : {4.0, 27.0}) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << degrees << " degrees");
      DisplayFixture f(200, 140, 1.0, files.dir.string());
      const auto shape = c.make(f, degrees);
      const auto frame = f.drawnFrame();
      const double t = degrees * M_PI / 180;
      // The top edge through (x0, y0) at the angle.
      const double x0 = kX + c.outset * std::sin(t), y0 = kY - c.outset * std::cos(t);
      int greys = 0, crossings = 0, off = 0;
      std::string first;
      for (int x = static_cast<int>(kX) + 10; x < kX + kW * std::cos(t) - 10; ++x) {
        const double edge = y0 + (x + 0.5 - x0) * std::tan(t);  // its mean height over the column
        const int from = static_cast<int>(std::floor(edge)) - 3, to = static_cast<int>(std::ceil(edge)) + 3;
        double covered = 0;
        bool grey = false;
        for (int y = from; y < to; ++y) {
          const int red = static_cast<int>((frame[static_cast<std::size_t>(y * 200 + x)] >> 16) & 0xFF);
          covered += red / 255.0;
          grey = grey || (red > 0 && red < 255);
        }
        if (std::abs(covered - (to - edge)) > 0.02 && off++ == 0)
          first = "column " + std::to_string(x) + " covers " + std::to_string(covered) + " for " + std::to_string(to - edge);
        const double inPixel = edge - std::floor(edge);
        if (inPixel > 0.02 && inPixel < 0.98) {
          ++crossings;
          greys += grey;
        }
      }
      EXPECT_EQ(off, 0) << "columns whose pixels do not add up to their share, the first " << first;
      EXPECT_GT(crossings, 50);
      EXPECT_EQ(greys, crossings) << "columns that jump from black to white";
    }
}

// A white shape on black, turned or round: its pixels add up to its area, to within the rounding of each edge
// pixel's share, however many of its edges run through one pixel.
TEST(SoftwareDrawing, TheSharesOfAShapesPixelsAddUpToItsArea) {
  DrawingFiles files;
  // A regular polygon of 48 corners on the circle: what a circle is drawn as.
  auto roundArea = [](double radius) { return 24 * radius * radius * std::sin(2 * M_PI / 48); };
  struct AreaCase {
    const char* what;
    std::function<void(DisplayFixture&)> make;
    double area;
  } cases[] = {
      {"a circle", [](DisplayFixture& f) { f.display.newCircle(nullptr, 60.3, 50.7, 31.4); }, roundArea(31.4)},
      {"a circle whose top lies just below a row's top",
       [](DisplayFixture& f) { f.display.newCircle(nullptr, 60.3, 50.43, 31.4); }, roundArea(31.4)},
      {"a small circle", [](DisplayFixture& f) { f.display.newCircle(nullptr, 20.6, 20.2, 3.3); }, roundArea(3.3)},
      {"a turned rectangle",
       [](DisplayFixture& f) {
         auto r = f.display.newRect(nullptr, 60.2, 50.9, 70.3, 30.6);
         r->rotation = 17;
       },
       70.3 * 30.6},
      {"a turned stroked rectangle",
       [](DisplayFixture& f) {
         auto r = f.display.newRect(nullptr, 60.2, 50.9, 70.3, 30.6);
         r->rotation = -61;
         r->strokeWidth = 2.5;
         r->stroke = {1, 1, 1, 1};
       },
       72.8 * 33.1},
      {"a turned image",
       [](DisplayFixture& f) {
         auto image = f.display.newImage(nullptr, "white.png", 50.5, 40.2);
         image->x = 60.4;
         image->y = 49.8;
         image->rotation = 33;
       },
       50.5 * 40.2},
  };
  for (const AreaCase& c : cases) {
    DisplayFixture f(120, 100, 1.0, files.dir.string());
    c.make(f);
    double covered = 0;
    for (const std::uint32_t px : f.drawnFrame()) covered += ((px >> 16) & 0xFF) / 255.0;
    EXPECT_NEAR(covered, c.area, 0.5) << c.what;
  }
}

// The float corners of a quad 126 pixels wide at x = 2.4 lie 125.99999 apart: it is drawn 126 wide, 1:1.
TEST(SoftwareDrawing, AQuadOfAWholeNumberOfPixelsIsDrawnAtThatSize) {
  DrawingFiles files;
  for (bool reference : {false, true}) {
    DisplayFixture f(140, 30, 1.0, files.dir.string());
    f.renderer.setReferenceDrawing(reference);
    auto image = f.display.newImage(nullptr, "opaque.png", 126, 24);
    image->anchorX = image->anchorY = 0;
    image->x = 2.4;
    image->y = 3;
    // From pixel 2, a width of 126 ends with pixel 127. One pixel less would leave 127 empty, and
    // a shift or an extra pixel would show at 1 or 128.
    EXPECT_NE(f.pixel(127, 10), 0u) << "reference " << reference;
    EXPECT_EQ(f.pixel(128, 10), 0u) << "reference " << reference;
    EXPECT_EQ(f.pixel(1, 10), 0u) << "reference " << reference;
  }
}

TEST(Texts, MeasuredSizeGrowsWithTheText) {
  DisplayFixture f;
  auto shortText = f.display.newText(nullptr, "1", 0, 0, "DejaVu Sans", 20);
  auto longText = f.display.newText(nullptr, "1234567", 0, 0, "DejaVu Sans", 20);
  EXPECT_GT(shortText->width(), 0);
  // Seven digits against one: asking for more than five times the width leaves room for rounding
  // and spacing.
  EXPECT_GT(longText->width(), 5 * shortText->width());
  EXPECT_GT(longText->height(), 15);
  // A new text must be measured again, or the old width of seven digits would remain.
  longText->setText("1");
  EXPECT_DOUBLE_EQ(longText->width(), shortText->width());
}

// The tween is cut off halfway, at 250 of 500 ms, and time then runs well past its planned end to
// give a completion the chance to show up wrongly.
TEST(DisplayTweens, TweenOfAnObjectEndsWhenTheObjectIsRemoved) {
  DisplayFixture f;
  auto r = f.display.newRect(nullptr, 0, 0, 10, 10);
  bool completed = false;
  TweenOptions o;
  o.timeMs = 500;
  o.onComplete = [&] { completed = true; };
  tweenTo(r, {{Prop::X, 100.0}, {Prop::Alpha, 0.0}}, o);
  f.runUntil(250);
  EXPECT_GT(r->x, 0);
  EXPECT_LT(r->alpha, 1);
  r->removeSelf();
  f.runUntil(1000);
  EXPECT_FALSE(completed);
  // The tween must also leave the list, not merely stop changing the object.
  EXPECT_EQ(f.core.tweens.size(), 0u);
}

}  // namespace
