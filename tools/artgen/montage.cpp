/*
 * Builds one PNG page from a list of PNG files. All pictures are loaded first, because the tallest
 * one after scaling sets the row height and so the page size. Each is then painted into its cell,
 * filling rows from left to right, with its caption below.
 */
#include "tools/artgen/montage.hpp"

#include <algorithm>
#include <stdexcept>

#include "tools/artgen/draw.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

constexpr double kCellWidth = 560;
constexpr double kGap = 16;
constexpr double kCaption = 28;

Surface load(const std::filesystem::path& picture) {
  Surface s(cairo_image_surface_create_from_png(picture.c_str()));
  // On failure cairo returns a surface in an error state, not null, so the status has to be
  // checked.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + picture.string());
  return s;
}

}  // namespace

void writeMontage(const std::filesystem::path& file, const std::vector<std::filesystem::path>& pictures, int columns) {
  if (pictures.empty() || columns < 1) throw std::runtime_error("a montage needs pictures and columns");
  std::vector<Surface> loaded;
  double cellHeight = 0;
  for (const auto& p : pictures) {
    loaded.push_back(load(p));
    const double w = cairo_image_surface_get_width(loaded.back().get());
    const double h = cairo_image_surface_get_height(loaded.back().get());
    // Heights are compared after scaling to the cell width: 1120 by 630 counts as 315.
    cellHeight = std::max(cellHeight, h * kCellWidth / w);
  }
  // Rounds up, so 5 pictures in 4 columns give (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  const double pageW = kGap + columns * (kCellWidth + kGap);
  const double pageH = kGap + rows * (cellHeight + kCaption + kGap);
  Surface page = makeSurface(static_cast<int>(pageW), static_cast<int>(pageH));
  const Context cr = makeContext(page);
  cairo_rectangle(cr.get(), 0, 0, pageW, pageH);
  fill(cr.get(), hex(0x30343a));
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    // With 4 columns, picture 5 falls in column 1 of row 1, at x = 16 + 576 = 592.
    const double x = kGap + static_cast<double>(i % columns) * (kCellWidth + kGap);
    const double y = kGap + static_cast<double>(i / columns) * (cellHeight + kCaption + kGap);
    const double scale = kCellWidth / cairo_image_surface_get_width(loaded[i].get());
    // The saved state keeps this picture's scale from affecting the caption and later cells.
    cairo_save(cr.get());
    cairo_translate(cr.get(), x, y);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), loaded[i].get(), 0, 0);
    // The filter belongs to the current source, so it must be set after the source is.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    // The caption follows the picture's own height, so under a short picture the spare space lies
    // below the caption.
    const double pictureH = cairo_image_surface_get_height(loaded[i].get()) * scale;
    text(cr.get(), {.content = pictures[i].stem().string(), .x = x, .y = y + pictureH + kCaption / 2, .size = 16,
                    .fill = palette::white, .align = Align::left});
  }
  if (cairo_surface_write_to_png(page.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace artgen
