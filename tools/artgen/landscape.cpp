/*
 * Paints the parts of an outdoor scene straight onto the caller's context, so the caller's order
 * decides what stands in front. Ground, grass and flowers take the same kind of Skyline function;
 * passing one function to band, tufts and flowers makes the plants follow the ground's edge.
 * Scattered items draw their positions from a generator seeded by the caller.
 */
#include "tools/artgen/landscape.hpp"

#include <cmath>
#include <numbers>

#include "tools/artgen/palette.hpp"

namespace artgen::landscape {

void sky(cairo_t* cr, double w, double h, Rgb top, Rgb low) {
  cairo_rectangle(cr, 0, 0, w, h);
  setVerticalGradient(cr, 0, top, h, low);
  cairo_fill(cr);
}

// The shade is stroked around all puffs, then filled to hide the lines where circles cross. The
// lighter copy is raised by 6 * scale, which leaves a shaded strip along the underside.
void cloud(cairo_t* cr, double cx, double cy, double scale) {
  constexpr double kPuffs[][3] = {{-60, 10, 32}, {-25, -12, 40}, {20, -20, 46}, {60, 2, 34}, {0, 14, 36}};
  const auto outline = [&](double dy) {
    for (const auto& p : kPuffs) circle(cr, cx + p[0] * scale, cy + (p[1] + dy) * scale, p[2] * scale);
  };
  outline(0);
  stroke(cr, palette::cloudShade, 6 * scale);
  outline(0);
  fill(cr, palette::cloudShade);
  outline(-6);
  fill(cr, palette::cloud);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
  // The glow fades to zero alpha at 2.4 r, the radius of the circle it fills, so no edge shows.
  // The disc is painted afterwards, over its centre.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 2.4);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
  circle(cr, cx, cy, r * 2.4);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  // cairo_set_source holds its own reference, so this releases the one from creation.
  cairo_pattern_destroy(glow);
  circle(cr, cx, cy, r);
  setVerticalGradient(cr, cy - r, hex(0xfff3a0), cy + r, palette::gold);
  cairo_fill(cr);
}

// The outline runs 10 units past both sides and below `bottom`, which keeps those rimmed edges out
// of view when the band ends at the picture's border. The last sample lies beyond w + 4, so the
// skyline is followed across the full width. y grows downwards, so `highest` is the smallest y,
// and the gradient starts there.
void band(cairo_t* cr, double w, double bottom, const Skyline& top, Rgb upper, Rgb lower, double rim) {
  constexpr double kStep = 6;
  double highest = bottom;
  cairo_move_to(cr, -10, bottom + 10);
  for (double x = -10; x <= w + 10; x += kStep) {
    const double y = top(x);
    highest = std::min(highest, y);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w + 10, bottom + 10);
  cairo_close_path(cr);
  setVerticalGradient(cr, highest, upper, bottom, lower);
  if (rim <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, rim);
}

// Each tuft is one closed shape with two blades, the right one a tenth taller, rooted 2 units
// below the skyline. Gaps and heights come from one sequence, so an added random draw shifts the
// tufts after it.
void tufts(cairo_t* cr, double w, const Skyline& top, Rgb color, std::uint32_t seed) {
  Random random(seed);
  for (double x = random.range(0, 20); x < w; x += random.range(14, 40)) {
    const double y = top(x) + 2;
    const double tall = random.range(8, 16);
    cairo_move_to(cr, x - 6, y);
    cairo_curve_to(cr, x - 4, y - tall * 0.6, x - 5, y - tall * 0.8, x - 7, y - tall);
    cairo_curve_to(cr, x - 2, y - tall * 0.7, x - 1, y - tall * 0.5, x, y - 3);
    cairo_curve_to(cr, x + 1, y - tall * 0.8, x + 2, y - tall, x + 5, y - tall * 1.1);
    cairo_curve_to(cr, x + 4, y - tall * 0.6, x + 5, y - tall * 0.3, x + 6, y);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill_preserve(cr);
    stroke(cr, palette::ink, 2);
  }
}

void bush(cairo_t* cr, double cx, double baseY, double size) {
  const auto puffs = [&](double shrink) {
    circle(cr, cx - size * 0.45, baseY - size * 0.35, size * 0.4 - shrink);
    circle(cr, cx + size * 0.45, baseY - size * 0.35, size * 0.4 - shrink);
    circle(cr, cx, baseY - size * 0.55, size * 0.5 - shrink);
  };
  // Ink goes first; the fill then covers its inner half and the crossings, leaving a rim 2 wide.
  puffs(0);
  stroke(cr, palette::ink, 4);
  puffs(0);
  fill(cr, palette::leafDark);
  circle(cr, cx - size * 0.1, baseY - size * 0.7, size * 0.25);
  circle(cr, cx - size * 0.55, baseY - size * 0.5, size * 0.18);
  fill(cr, palette::leaf);
}

void flowers(cairo_t* cr, double x0, double x1, const Skyline& top, double depth, std::uint32_t seed) {
  Random random(seed);
  constexpr Rgb kColors[] = {palette::white, palette::gold, palette::pink};
  for (double x = x0; x < x1; x += random.range(40, 110)) {
    const double y = top(x) + random.range(10, depth);
    // Truncating a value up to 2.99 gives 0, 1 or 2, which stays inside kColors.
    const Rgb color = kColors[static_cast<int>(random.range(0, 2.99))];
    for (int petal = 0; petal < 5; ++petal) {
      const double a = petal * 2 * std::numbers::pi / 5;
      circle(cr, x + 4 * std::cos(a), y + 4 * std::sin(a), 3);
    }
    fill(cr, color);
    circle(cr, x, y, 2.2);
    fill(cr, palette::orange);
  }
}

// Gives a factor, not a height: 1 at the centre, about 0.37 one spread away and 0.02 at two.
// `spread` must not be zero.
double hill(double x, double centre, double spread) {
  const double d = (x - centre) / spread;
  return std::exp(-d * d);
}

}  // namespace artgen::landscape
