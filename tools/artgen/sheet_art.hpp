#pragma once
#include <cairo.h>

#include <functional>

#include "sheets/sheet_module.hpp"
#include "tools/artgen/gallery.hpp"

namespace artgen {

// Where one frame's picture goes, in the units of its untrimmed frame: the box (x, y, w, h) is the
// part the packed image keeps, and the picture should fill it.
struct FrameBox {
  int index = 0;  // from 0
  int count = 0;
  double x = 0, y = 0, w = 0, h = 0;
  double sourceWidth = 0, sourceHeight = 0;
  double phase() const { return static_cast<double>(index) / count; }
};

using FramePicture = std::function<void(cairo_t* cr, const FrameBox& box)>;

// Draws every frame of the sheet into its rectangle, cut to it, from the sheet's own frame table.
Paint sheetPaint(const sheets::SheetModule& module, FramePicture picture);

void cometPicture(cairo_t* cr, const FrameBox& box);
void coinPicture(cairo_t* cr, const FrameBox& box);
void narrowFallPicture(cairo_t* cr, const FrameBox& box);
void wideFallPicture(cairo_t* cr, const FrameBox& box);
void crownPicture(cairo_t* cr, const FrameBox& box);
void wideTreePicture(cairo_t* cr, const FrameBox& box);
void switchPicture(cairo_t* cr, const FrameBox& box);

}  // namespace artgen
