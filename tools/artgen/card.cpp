/*
 * Draws the parts that cards are built from: a panel with a stitched border, a sunken well for
 * values and a ribbon with a word. Each works back to front, and a filled path is kept so that the
 * same outline can be stroked.
 */
#include "tools/artgen/card.hpp"

#include <algorithm>

namespace artgen::card {

void panel(cairo_t* cr, double w, double h, Rgb face) {
  // A 300 by 200 panel gets the full 26, a 100 by 80 one only 16, so small cards don't turn into
  // pills.
  const double r = std::min(26.0, std::min(w, h) * 0.2);
  roundedRect(cr, 3, 6, w - 6, h - 8, r);
  fill(cr, palette::ink, 0.3);
  roundedRect(cr, 3, 2, w - 6, h - 8, r);
  setVerticalGradient(cr, 2, lighter(face, 0.4), h - 6, face);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3.5);
  roundedRect(cr, 9, 8, w - 18, h - 20, r - 5);
  const double dash[] = {7, 5};
  cairo_set_dash(cr, dash, 2, 0);
  stroke(cr, palette::creamShade, 2.5);
  // The dash pattern belongs to the canvas and would otherwise break up every later stroke.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void well(cairo_t* cr, double x, double y, double w, double h) {
  roundedRect(cr, x, y, w, h, std::min(10.0, h / 2));
  setVerticalGradient(cr, y, darker(palette::creamShade, 0.08), y + h, palette::white);
  cairo_fill_preserve(cr);
  stroke(cr, palette::creamShade, 2);
}

void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb color, std::string_view word) {
  // The tails are drawn first so that the band covers their inner ends. At 200 by 50 the tail is
  // 30, and each reaches from 88 to 124 off the centre, 12 of it under the band.
  const double tail = h * 0.6;
  for (int side : {-1, 1}) {
    const double outer = cx + side * (w / 2 + tail * 0.8);
    const double inner = cx + side * (w / 2 - tail * 0.4);
    polygon(cr, {{inner, cy - h * 0.3}, {outer, cy - h * 0.3}, {outer - side * tail * 0.45, cy + h * 0.15},
                 {outer, cy + h * 0.6}, {inner, cy + h * 0.6}});
    fillOutlined(cr, darker(color, 0.3), 2.5, palette::ink);
  }
  roundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.18);
  setVerticalGradient(cr, cy - h / 2, lighter(color, 0.2), cy + h / 2, color);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  text(cr, {.content = word, .x = cx, .y = cy, .size = h * 0.52, .fill = palette::white, .outline = 2.5,
            .outlineColor = palette::ink, .maxWidth = w - h * 0.5});
}

}  // namespace artgen::card
