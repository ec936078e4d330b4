// The generated images: every file the game loads is there at its listed size with its "@2x" twin,
// and the sheets' frame tables hold the numbers the game is built on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sheets/sheet_module.hpp"
#include "shell/asset_list.hpp"

namespace assets {

// Failures name the file.
void PrintTo(const ImageAsset& image, std::ostream* out) { *out << image.file; }

}  // namespace assets

namespace {

// Root for all the image files read below; the names joined to it may hold a folder, as in
// "levels/level7.png".
const std::filesystem::path kAssetDir = GLOMBLE_TEST_ASSET_DIR;

// A decoded image as 32-bit ARGB.
class Pixels {
public:
  // Leaves surface_ null when the file can't be decoded or converted, so callers must check ok()
  // before asking for a size or a pixel: the other methods dereference the surface without a test.
  // Conversion makes a new surface, so the loaded one is freed here.
  explicit Pixels(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return;
    surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The pitch is a row's length in bytes and may include padding, so the row is found by bytes and
  // only then read as 32-bit pixels. Nothing checks the bounds: x and y must lie inside the image.
  std::uint32_t at(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  // ARGB8888 is defined on the 32-bit value, not on its byte order, so alpha is the top eight bits
  // on any machine: 0 is clear, 255 opaque.
  int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }

  // The right and bottom edges are exclusive. One pixel with an alpha of 1 is enough to make the
  // answer false, and an empty rectangle counts as clear.
  bool clearIn(int x, int y, int w, int h) const {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        if (alpha(i, j) != 0) return false;
      }
    }
    return true;
  }
  bool anyOpaque() const {
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (alpha(x, y) == 255) return true;
      }
    }
    return false;
  }
  // Whole ARGB values are counted, so the same colour at two alphas counts twice.
  std::size_t distinctPixels() const {
    std::set<std::uint32_t> values;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) values.insert(at(x, y));
    }
    return values.size();
  }

private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name:
// "levels/level7.png" becomes "levels_level7_png". The names must also be unique, so two files
// that differ only in punctuation would clash. The cast is needed because isalnum is undefined for
// negative chars.
std::string testName(const std::string& file) {
  std::string name = file;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

std::vector<assets::ImageAsset> imageList() { return {assets::images().begin(), assets::images().end()}; }

class AssetImage : public ::testing::TestWithParam<assets::ImageAsset> {};

TEST_P(AssetImage, IsThereAtItsSizeWithItsTwin) {
  const assets::ImageAsset& image = GetParam();
  const struct {
    std::string file;
    int scale;
  } files[] = {{image.file, 1}, {assets::doubleResolutionName(image.file), 2}};
  for (const auto& [file, scale] : files) {
    const std::filesystem::path path = kAssetDir / file;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path << " was not generated";
    const Pixels pixels(path);
    ASSERT_TRUE(pixels.ok()) << path << ": " << IMG_GetError();
    EXPECT_EQ(pixels.width(), scale * image.pixelWidth()) << file;
    EXPECT_EQ(pixels.height(), scale * image.pixelHeight()) << file;
  }
}

// A drawing that failed leaves nothing opaque; a flat box standing in for one has a single colour.
TEST_P(AssetImage, ShowsAPicture) {
  // Only the plain file is looked at here, not its twin.
  const Pixels pixels(kAssetDir / GetParam().file);
  ASSERT_TRUE(pixels.ok());
  EXPECT_TRUE(pixels.anyOpaque());
  // A hard-edged box of one colour on a clear ground gives two values, still short of the four
  // asked for.
  EXPECT_GE(pixels.distinctPixels(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Listed, AssetImage, ::testing::ValuesIn(imageList()),
                         [](const auto& info) { return testName(info.param.file); });

// A repeated file makes insert report false. It would also give two AssetImage cases the same
// name.
TEST(AssetList, NamesEachFileOnce) {
  std::set<std::string> seen;
  for (const assets::ImageAsset& image : assets::images()) {
    EXPECT_TRUE(seen.insert(image.file).second) << image.file;
    EXPECT_GT(image.width, 0) << image.file;
    EXPECT_GT(image.height, 0) << image.file;
  }
}

TEST(AssetList, DoubleResolutionNameGoesBeforeTheExtension) {
  EXPECT_EQ(assets::doubleResolutionName("pause.png"), "pause@2x.png");
  EXPECT_EQ(assets::doubleResolutionName("levels/level7.png"), "levels/level7@2x.png");
}

// The animation sheets, as the game's scenes rely on them.
struct SheetCase {
  // A function rather than a reference, so the sheet is fetched when a test runs and not while
  // this table is initialised.
  const sheets::SheetModule& (*module)();
  int frames;
  int sheetWidth, sheetHeight;
  // The box a frame had before trimming, the same for every frame of the sheet.
  int sourceWidth, sourceHeight;
  // Frame numbers here count from 1.
  std::set<int> fullFrames;  // every other frame is trimmed, unless none is
  // The sum is the number of different rectangles, not of frames: the comet's 11 + 9 + 11 + 1 make
  // 32 for its 50 frames, because frames 32 to 50 share one.
  std::vector<int> rows;     // rectangles per row
  // Used both as the border at the top left and as the gap between rectangles.
  int margin;
  const char* firstName;
  const char* lastName;
  // Needed because an empty fullFrames already means that every frame is trimmed.
  bool noneTrimmed = false;
};

// Where no frame is trimmed the sheet's size follows from the other columns: morp1 has 25 frames
// of 90 to a row with gaps of 4, so 25 * 94 + 4 = 2354 wide and 3 * 94 + 4 = 286 high.
const SheetCase kSheets[] = {
    {sheets::arbold, 15, 3448, 408, 450, 200, {}, {8, 7}, 4, "Arbolderecha/0000", "Arbolderecha/0014"},
    {sheets::arboli, 15, 4056, 160, 276, 150, {}, {15}, 4, "Arbolizquierda/0000", "Arbolizquierda/0014"},
    {sheets::cascadad, 24, 1730, 722, 112, 717, {}, {24}, 2, "CascadaDch2850_00000", "CascadaDch2850_00023"},
    {sheets::cascadai, 24, 1882, 1804, 253, 609, {}, {8, 8, 8}, 2, "CascadaIzq2850_00000", "CascadaIzq2850_00023"},
    {sheets::coin, 4, 148, 52, 45, 45, {}, {4}, 4, "MonedaOVNIrojo/0000", "MonedaOVNIrojo/0003"},
    {sheets::cometa, 50, 848, 256, 226, 230, {}, {11, 9, 11, 1}, 4, "cometa/0000", "cometa/0049"},
    {sheets::comidahielo, 13, 648, 56, 46, 46, {3, 4, 6, 7, 9, 10, 12, 13}, {13}, 4,
     "Comidahielo90px13frames/0000", "Comidahielo90px13frames/0012"},
    {sheets::foodhot, 13, 640, 56, 46, 46, {2, 3, 5, 6, 8, 9, 12}, {13}, 4, "ComidaFuego90px13frames/0000",
     "ComidaFuego90px13frames/0012"},
    {sheets::morp1, 75, 2354, 286, 90, 90, {}, {25, 25, 25}, 4, "morp1/0000", "morp1/0074", true},
    {sheets::morp2, 75, 2354, 286, 90, 90, {}, {25, 25, 25}, 4, "morp2/0000", "morp2/0074", true},
    {sheets::comidaFuego, 24, 604, 104, 46, 46, {}, {12, 12}, 4, "comidaFuego/0000", "comidaFuego/0023", true},
};

// Every sheet image is drawn at the size its frames are packed in, and its twin at twice that: a frame cut from
// an image of another size shows a piece of its neighbour.
TEST(SheetImage, IsDrawnAtThePackedSize) {
  std::map<std::string, std::pair<int, int>> packed{{"onoff_sheet", {184, 88}}};
  for (const SheetCase& c : kSheets) packed[c.module().name] = {c.sheetWidth, c.sheetHeight};
  for (const sheets::SheetModule* module : sheets::all()) {
    const auto size = packed.find(module->name);
    ASSERT_NE(size, packed.end()) << module->name << " has no packed size here";
    for (int scale : {1, 2}) {
      const std::string file = scale == 1 ? module->name + ".png" : assets::doubleResolutionName(module->name + ".png");
      const Pixels pixels(kAssetDir / file);
      ASSERT_TRUE(pixels.ok()) << file << ": " << IMG_GetError();
      EXPECT_EQ(pixels.width(), scale * size->second.first) << file;
      EXPECT_EQ(pixels.height(), scale * size->second.second) << file;
    }
  }
}

// Compares only the place on the sheet; offsets and the trimmed flag are ignored.
bool sameRect(const engine::SheetFrame& a, const engine::SheetFrame& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(SheetTable, FramesSizesAndTrims) {
  for (const SheetCase& c : kSheets) {
    const sheets::SheetModule& m = c.module();
    SCOPED_TRACE(m.name);
    // Must stop the test on a mismatch, since the loop below indexes the frames by the expected
    // count.
    ASSERT_EQ(static_cast<int>(m.sheet.frames.size()), c.frames);
    EXPECT_EQ(m.sheet.sheetWidth, c.sheetWidth);
    EXPECT_EQ(m.sheet.sheetHeight, c.sheetHeight);
    for (int n = 1; n <= c.frames; ++n) {
      const engine::SheetFrame& f = m.sheet.frames[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(f.boxWidth(), c.sourceWidth) << "frame " << n;
      EXPECT_EQ(f.boxHeight(), c.sourceHeight) << "frame " << n;
      const bool full = c.noneTrimmed || c.fullFrames.contains(n);
      EXPECT_EQ(f.trimmed, !full) << "frame " << n;
      // A full frame is as large as its box, so together with the limits below its offsets can
      // only be 0.
      if (full) {
        EXPECT_EQ(f.width, c.sourceWidth) << "frame " << n;
        EXPECT_EQ(f.height, c.sourceHeight) << "frame " << n;
      }
      // A trimmed frame's rectangle lies inside its untrimmed box.
      EXPECT_GE(f.offsetX, 0) << "frame " << n;
      EXPECT_GE(f.offsetY, 0) << "frame " << n;
      // Touching the edge is allowed: the comet's first frame has offset 204 and width 22, which
      // is exactly its box's 226.
      EXPECT_LE(f.offsetX + f.width, c.sourceWidth) << "frame " << n;
      EXPECT_LE(f.offsetY + f.height, c.sourceHeight) << "frame " << n;
    }
  }
}

// The names count from 0 but the numbers they map to count from 1, so "cometa/0049" is frame 50.
TEST(SheetTable, FrameNamesCountFromZero) {
  for (const SheetCase& c : kSheets) {
    const sheets::SheetModule& m = c.module();
    SCOPED_TRACE(m.name);
    EXPECT_EQ(static_cast<int>(m.frameIndex.size()), c.frames);
    ASSERT_TRUE(m.frameIndex.contains(c.firstName));
    ASSERT_TRUE(m.frameIndex.contains(c.lastName));
    EXPECT_EQ(m.frameIndex.at(c.firstName), 1);
    EXPECT_EQ(m.frameIndex.at(c.lastName), c.frames);
    // Addresses are compared: getSheet must hand out the module's own sheet, not an equal copy.
    EXPECT_EQ(&m.getSheet(), &m.sheet);
  }
}

// Frames packed left to right in rows from (margin, margin), `margin` apart, each row as high as its
// highest frame; frames that share a rectangle count once.
TEST(SheetTable, PackedByTheLayoutRule) {
  for (const SheetCase& c : kSheets) {
    const sheets::SheetModule& m = c.module();
    SCOPED_TRACE(m.name);
    std::vector<engine::SheetFrame> rects;
    for (const engine::SheetFrame& f : m.sheet.frames) {
      // Only the previous rectangle is compared, so frames sharing one must follow each other to
      // be merged.
      if (rects.empty() || !sameRect(rects.back(), f)) rects.push_back(f);
    }
    // Runs on across the rows, so that at the end it tells whether every rectangle was placed.
    std::size_t next = 0;
    int rowY = c.margin;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      int x = c.margin;
      int rowHeight = 0;
      for (int i = 0; i < c.rows[row]; ++i, ++next) {
        ASSERT_LT(next, rects.size());
        const engine::SheetFrame& f = rects[next];
        EXPECT_EQ(f.x, x) << "row " << row + 1 << ", rectangle " << i + 1;
        EXPECT_EQ(f.y, rowY) << "row " << row + 1 << ", rectangle " << i + 1;
        EXPECT_LE(f.x + f.width, m.sheet.sheetWidth);
        EXPECT_LE(f.y + f.height, m.sheet.sheetHeight);
        // For the coin sheet x goes 4, then 4 + 44 + 4 = 52, 52 + 36 + 4 = 92 and 92 + 12 + 4 =
        // 108.
        x = f.x + f.width + c.margin;
        rowHeight = std::max(rowHeight, f.height);
      }
      // In morp1 the second row starts at 4 + 90 + 4 = 98.
      rowY += rowHeight + c.margin;
    }
    EXPECT_EQ(next, rects.size()) << "rectangles left over after the rows";
  }
}

// One frame's exact rectangle and trim offsets, with the frame counted from 1.
struct TellingRow {
  const sheets::SheetModule& (*module)();
  int frame;
  int x, y, width, height;
  int offsetX, offsetY;
};

// Pins absolute numbers, which the layout rule alone can't: that test takes each width and height
// from the table itself, and does not look at the offsets.
TEST(SheetTable, TellingRows) {
  const TellingRow rows[] = {
      {sheets::cometa, 1, 4, 4, 22, 22, 204, 14},      {sheets::cometa, 31, 780, 152, 62, 86, 0, 144},
      {sheets::coin, 1, 4, 4, 44, 44, 0, 0},           {sheets::coin, 2, 52, 4, 36, 44, 8, 0},
      {sheets::coin, 3, 92, 4, 12, 44, 16, 0},         {sheets::coin, 4, 108, 4, 36, 44, 2, 0},
      {sheets::arbold, 1, 4, 4, 418, 196, 18, 4},      {sheets::cascadad, 1, 2, 2, 70, 695, 26, 0},
      {sheets::foodhot, 2, 50, 4, 46, 46, 0, 0},
  };
  for (const TellingRow& r : rows) {
    const sheets::SheetModule& m = r.module();
    // at() throws if the sheet has too few frames, where [] would read past the end.
    const engine::SheetFrame& f = m.sheet.frames.at(static_cast<std::size_t>(r.frame - 1));
    SCOPED_TRACE(m.name + " frame " + std::to_string(r.frame));
    EXPECT_EQ(f.x, r.x);
    EXPECT_EQ(f.y, r.y);
    EXPECT_EQ(f.width, r.width);
    EXPECT_EQ(f.height, r.height);
    EXPECT_EQ(f.offsetX, r.offsetX);
    EXPECT_EQ(f.offsetY, r.offsetY);
  }
}

// The shared 2 by 2 rectangle is the comet's fourth row. Frame 31, in the row above, starts at y
// 152; that row's highest frame is 90, so the next begins at 152 + 90 + 4 = 246. The loop needs a
// table of at least 50 frames.
TEST(SheetTable, CometOutOfViewSharesOneCorner) {
  const auto& frames = sheets::cometa().sheet.frames;
  for (std::size_t n = 32; n <= 50; ++n) {
    const engine::SheetFrame& f = frames[n - 1];
    EXPECT_TRUE(f.x == 4 && f.y == 246 && f.width == 2 && f.height == 2) << "frame " << n;
    EXPECT_TRUE(f.trimmed && f.offsetX == 0 && f.offsetY == 0) << "frame " << n;
  }
}

TEST(SheetTable, RightTreeWidthsAndOffsets) {
  // The starting values lie outside the expected widths, so the first frame replaces both.
  int narrowest = 10000, widest = 0;
  for (const engine::SheetFrame& f : sheets::arbold().sheet.frames) {
    narrowest = std::min(narrowest, f.width);
    widest = std::max(widest, f.width);
    EXPECT_TRUE(f.offsetX == 16 || f.offsetX == 18) << f.offsetX;
  }
  EXPECT_EQ(narrowest, 418);
  // A frame this wide must have offset 16 to stay in its box of 450: 16 + 434 = 450, while 18
  // would overrun it.
  EXPECT_EQ(widest, 434);
}

// The sheet has 24 frames, so the change after frame 18 leaves six at 717, the full height of the
// box.
TEST(SheetTable, RightWaterfallReachesTheBottomInItsLastSixFrames) {
  const auto& frames = sheets::cascadad().sheet.frames;
  for (std::size_t n = 1; n <= frames.size(); ++n) EXPECT_EQ(frames[n - 1].height, n <= 18 ? 695 : 717) << n;
}

// With the same frameIndex in both, a frame name gives the same number whichever resolution is in
// use. The trimmed flag is copied, not scaled. The coin's 148 by 52 sheet, for instance, needs a
// twin of 296 by 104.
TEST(SheetTwins, EveryNumberDoubledAndTheNamesKept) {
  for (const sheets::SheetModule* module : sheets::all()) {
    const sheets::SheetModule* twin = sheets::find(module->name + "@2x");
    ASSERT_NE(twin, nullptr) << module->name;
    EXPECT_EQ(twin->name, module->name + "@2x");
    EXPECT_EQ(twin->frameIndex, module->frameIndex);
    EXPECT_EQ(twin->sheet.sheetWidth, 2 * module->sheet.sheetWidth);
    EXPECT_EQ(twin->sheet.sheetHeight, 2 * module->sheet.sheetHeight);
    ASSERT_EQ(twin->sheet.frames.size(), module->sheet.frames.size());
    for (std::size_t i = 0; i < module->sheet.frames.size(); ++i) {
      const engine::SheetFrame& a = module->sheet.frames[i];
      const engine::SheetFrame& b = twin->sheet.frames[i];
      EXPECT_TRUE(b.x == 2 * a.x && b.y == 2 * a.y && b.width == 2 * a.width && b.height == 2 * a.height &&
                  b.offsetX == 2 * a.offsetX && b.offsetY == 2 * a.offsetY && b.sourceWidth == 2 * a.sourceWidth &&
                  b.sourceHeight == 2 * a.sourceHeight && b.trimmed == a.trimmed)
          << module->name << " frame " << i + 1;
    }
  }
}

// Pointers are compared: find must return the same object as the sheet's own function, and the
// same twin on each call. An unknown name gives null, with or without the suffix.
TEST(SheetTwins, FindByName) {
  EXPECT_EQ(sheets::find("cometa"), &sheets::cometa());
  EXPECT_EQ(sheets::find("cometa@2x"), sheets::find("cometa@2x"));
  EXPECT_EQ(sheets::find("nosuchsheet"), nullptr);
  EXPECT_EQ(sheets::find("nosuchsheet@2x"), nullptr);
}

// This sheet doesn't follow the margin rule: it starts at 0,0 and its second row lies directly
// under the first. That row's last frame ends at 88 + 96 = 184 across and 44 + 44 = 88 down, the
// sheet's own size.
TEST(SwitchSheet, FramesWhereTheSwitchCutsThem) {
  struct Rect {
    int x, y, w, h;
  };
  const Rect expected[] = {{0, 0, 160, 44}, {0, 44, 42, 42}, {44, 44, 42, 42}, {88, 44, 96, 44}};
  const sheets::SheetModule& m = sheets::onoffSheet();
  EXPECT_EQ(m.sheet.sheetWidth, 184);
  EXPECT_EQ(m.sheet.sheetHeight, 88);
  ASSERT_EQ(m.sheet.frames.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const engine::SheetFrame& f = m.sheet.frames[i];
    EXPECT_TRUE(f.x == expected[i].x && f.y == expected[i].y && f.width == expected[i].w && f.height == expected[i].h)
        << "frame " << i + 1;
  }
}

// Each packed image is drawn from its table: every frame has a picture inside its rectangle, except
// the comet's empty corner.
TEST(SheetImages, FramesHoldTheirPictures) {
  for (const sheets::SheetModule* module : sheets::all()) {
    const Pixels pixels(kAssetDir / (module->name + ".png"));
    ASSERT_TRUE(pixels.ok()) << module->name;
    for (std::size_t i = 0; i < module->sheet.frames.size(); ++i) {
      const engine::SheetFrame& f = module->sheet.frames[i];
      // The check works both ways: the comet's frames from 32 on must be fully clear, and any
      // other frame needs at least one pixel that isn't.
      const bool outOfView = module->name == "cometa" && i + 1 >= 32;
      EXPECT_EQ(pixels.clearIn(f.x, f.y, f.width, f.height), outOfView) << module->name << " frame " << i + 1;
    }
  }
}

// Places that must let what lies beneath show through.
TEST(SeeThrough, WhereOtherThingsShow) {
  // Points are in pixels of the plain image. The switch's 136, 66 is the centre of its fourth
  // frame: 88 + 96 / 2 and 44 + 44 / 2.
  const struct {
    const char* file;
    int x, y;
    const char* why;
  } cases[] = {
      {"ground1.png", 712, 400, "the scenery shows above the ground line"},
      {"ground1.png", 5, 780, "the scenery shows above the ground line"},
      {"volume.png", 120, 45, "the volume bar shows through the frame's window"},
      {"onoff_sheet.png", 136, 66, "the strip shows through the switch's frame"},
      {"target.png", 112, 112, "the food shows inside the aiming ring"},
  };
  for (const auto& c : cases) {
    const Pixels pixels(kAssetDir / c.file);
    ASSERT_TRUE(pixels.ok()) << c.file;
    // The limit is 160 of 255, so a translucent tint passes as well as a clear pixel.
    EXPECT_LT(pixels.alpha(c.x, c.y), 160) << c.file << ": " << c.why;
  }
  const Pixels ground(kAssetDir / "ground1.png");
  ASSERT_TRUE(ground.ok());
  // The same column that is see-through at y 400 must be fully opaque at y 899.
  EXPECT_EQ(ground.alpha(712, 899), 255) << "the ground covers the bottom of the frame";
}

}  // namespace
