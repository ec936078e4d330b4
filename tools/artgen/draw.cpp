/*
 * Wraps cairo in small helpers for colours, paths, painting and text. Path helpers only add to the
 * current path; fill, stroke and fillOutlined then paint it and use it up, so several shapes can
 * be gathered and painted as one. Colour, line width and fill rule stay set on the context after a
 * call, except where a helper saves and restores. Surfaces and contexts are owned by smart
 * pointers.
 */
#include "tools/artgen/draw.hpp"

#include "tools/artgen/label_font.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace artgen {

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb darker(Rgb c, double amount) { return mix(c, {0, 0, 0}, amount); }
Rgb lighter(Rgb c, double amount) { return mix(c, {1, 1, 1}, amount); }

Rgb faded(Rgb c) {
  // The weights add up to 1, so white stays white. Pure red has luma 0.3 and ends as a grey of 0.3
  // + 0.7 * 0.25 = 0.475.
  const double luma = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return lighter({luma, luma, luma}, 0.25);
}

Surface makeSurface(int pixelWidth, int pixelHeight) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
  // Cairo reports failure through the surface's status and not with a null pointer, so this check
  // is what catches a bad size or a lack of memory.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
                             " surface");
  }
  return surface;
}

Context makeContext(const Surface& surface) {
  Context cr(cairo_create(surface.get()));
  // Round joins and caps are set once here and hold for strokes made with this context, keeping
  // sharp corners from growing spikes.
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  return cr;
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void setVerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corners cross. A 10 x 40 box asked for 8
  // gets 5, so its short ends become half circles.
  r = std::min({r, w / 2, h / 2});
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path, cairo_arc would draw a line from the current point to its start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
  cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by zero would leave the context in an error state that stops later drawing, so an
  // empty ellipse adds no path.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  circle(cr, 0, 0, 1);
  // The path survives the restore but the scaling does not, so a later stroke has an even width
  // all round.
  cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Vertices alternate between the radii, starting straight up. Five points make ten vertices,
    // 36 degrees apart.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 1.05, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  cairo_new_sub_path(cr);
  // After a new sub-path the first line_to only sets the starting point.
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

void fillOutlined(cairo_t* cr, Rgb fillColor, double lineWidth, Rgb line) {
  setColor(cr, fillColor);
  cairo_fill_preserve(cr);
  stroke(cr, line, lineWidth);
}

void fill(cairo_t* cr, Rgb c, double alpha) {
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

void stroke(cairo_t* cr, Rgb c, double lineWidth, double alpha) {
  setColor(cr, c, alpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void text(cairo_t* cr, const Text& t) {
  // Cairo wants a null-terminated string, which a string_view does not promise.
  const std::string content(t.content);
  cairo_save(cr);
  const LabelFont& font = labelFont();
  cairo_select_font_face(cr, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, content.c_str(), &extents);
  if (t.maxWidth > 0 && extents.x_advance + t.outline > t.maxWidth) {
    // Size 40 with an advance of 196, an outline of 4 and a limit of 100 becomes 40 * 100 / 200 =
    // 20. The extents are measured again because the alignment below depends on them.
    cairo_set_font_size(cr, t.size * t.maxWidth / (extents.x_advance + t.outline));
    cairo_text_extents(cr, content.c_str(), &extents);
  }
  // Centred across on the ink of the letters, and down on the capitals, so every word sits alike.
  double x = t.x - extents.x_bearing;
  if (t.align == Align::center) x -= extents.width / 2;
  if (t.align == Align::right) x -= extents.width;
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  // y_bearing is negative for a capital, so this puts the baseline half a capital's height below
  // the anchor.
  const double y = t.y - capital.y_bearing / 2;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, content.c_str());
  if (t.outline > 0) {
    setColor(cr, t.outlineColor);
    // A stroke is centred on the letter's edge, and the fill painted next covers its inner half.
    // Doubling the width leaves t.outline visible outside.
    cairo_set_line_width(cr, 2 * t.outline);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, t.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

double Random::next() {
  // A xorshift step, which never leaves zero once there; that is why the constructor swaps a zero
  // seed for 1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits divided by 2^24, so the largest result is just under 1.
  return static_cast<double>(state_ >> 8) / 16777216.0;
}

}  // namespace artgen
