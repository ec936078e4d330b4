#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tools/artgen/palette.hpp"
#include "tools/artgen/render.hpp"

namespace artgen {

namespace {

constexpr double kPageWidth = 2400;
constexpr double kGap = 20;
constexpr double kCaption = 26;

struct Thumb {
  const assets::ImageAsset* image;
  double scale;
  double x = 0, y = 0;
  double width() const { return image->width * scale; }
  double height() const { return image->height * scale; }
};

// Small images are enlarged to be seen; wide sheets get the whole width of the page.
double thumbScale(const assets::ImageAsset& image) {
  double maxW = 260, maxH = 200;
  if (image.width > 1500) {
    maxW = kPageWidth - 2 * kGap;
    maxH = 800;
  } else if (image.width > 600 || image.height > 400) {
    maxW = 1160;
    maxH = 760;
  } else if (image.width > 200 || image.height > 150) {
    maxW = 560;
    maxH = 420;
  }
  // The tighter side decides, and enlargement stops at 3. A 100 x 100 image gets min(2.6, 2.0,
  // 3.0) = 2, and a 1600 x 400 one gets 2360 / 1600 = 1.475.
  return std::min({maxW / image.width, maxH / image.height, 3.0});
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  fill(cr, hex(0xd8d8d8));
  constexpr double kSquare = 12;
  for (double sy = y; sy < y + h; sy += kSquare) {
    // Odd rows start one square further in, and the double step leaves gaps where the darker base
    // shows through. The clip trims squares that overrun the box.
    for (double sx = x + (static_cast<int>((sy - y) / kSquare) % 2) * kSquare; sx < x + w; sx += 2 * kSquare) {
      cairo_rectangle(cr, sx, sy, kSquare, kSquare);
    }
  }
  fill(cr, hex(0xf4f4f4));
  cairo_restore(cr);
}

}  // namespace

void writeContactSheet(const std::filesystem::path& file) {
  std::vector<Thumb> thumbs;
  double x = kGap, y = kGap, rowHeight = 0;
  for (const assets::ImageAsset& image : assets::images()) {
    Thumb t{.image = &image, .scale = thumbScale(image)};
    if (x + t.width() > kPageWidth - kGap) {
      x = kGap;
      y += rowHeight + kCaption + kGap;
      rowHeight = 0;
    }
    t.x = x;
    t.y = y;
    x += std::max(t.width(), 150.0) + kGap;
    rowHeight = std::max(rowHeight, t.height());
    thumbs.push_back(t);
  }
  const double pageHeight = y + rowHeight + kCaption + kGap;

  Surface page = makeSurface(static_cast<int>(kPageWidth), static_cast<int>(pageHeight));
  const Context cr = makeContext(page);
  cairo_rectangle(cr.get(), 0, 0, kPageWidth, pageHeight);
  fill(cr.get(), palette::white);
  for (const Thumb& t : thumbs) {
    checkerboard(cr.get(), t.x, t.y, t.width(), t.height());
    const int pixels = t.scale > 1 ? 2 : 1;
    const Surface picture = render(*t.image, pixels);
    cairo_save(cr.get());
    cairo_translate(cr.get(), t.x, t.y);
    cairo_scale(cr.get(), t.width() / cairo_image_surface_get_width(picture.get()),
                t.height() / cairo_image_surface_get_height(picture.get()));
    cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    text(cr.get(), {.content = t.image->file, .x = t.x, .y = t.y + t.height() + kCaption / 2, .size = 15,
                    .fill = palette::ink, .align = Align::left});
  }
  if (cairo_surface_write_to_png(page.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace artgen
