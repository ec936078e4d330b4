/*
 * Declares one-call pictograms that the labels, panels and older screens paint onto their own
 * cairo context. Where a colour can be passed it defaults to white, or to red for the heart and
 * gold for the star. Callers override it to show state, such as the faded star for one that was
 * not won.
 */
#pragma once
#include <cairo.h>

#include "tools/artgen/palette.hpp"

// Glyphs drawn centred on (cx, cy) about `s` units tall, filled and rimmed in ink.
namespace artgen::icons {

void pauseBars(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void house(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void playTriangle(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void restartArrow(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void magnifier(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void padlock(cairo_t* cr, double cx, double cy, double s);
void gear(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void exitDoor(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void skipArrows(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
// The muted toggle passes false for `waves` and then lays crossOut over the speaker; the volume
// frame passes true.
void speaker(cairo_t* cr, double cx, double cy, double s, bool waves, Rgb color = palette::white);
void musicNote(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
// Call this after the icon it covers, because cairo paints later shapes over earlier ones.
void crossOut(cairo_t* cr, double cx, double cy, double s);
void envelope(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void phone(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void videoCamera(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::white);
void heartShape(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::red);
void starShape(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::gold);
void coinShape(cairo_t* cr, double cx, double cy, double s);

}  // namespace artgen::icons
