/*
 * Draws a cookie as hot or icy food, scaled to a box and animated by a phase. The hot one gets
 * three flame rings behind the cookie; the icy one gets a glow behind it, then snow and sparkles
 * on top. Flicker comes from sines of the phase, with no state kept between frames, so the same
 * phase draws the same picture.
 */
#include "tools/artgen/food.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/draw.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A ring of flame tongues, longest on top as fire burns upwards, each licking at its own pace.
void flames(cairo_t* cr, double cx, double cy, double inner, double outer, double phase, Rgb color) {
  constexpr int kTongues = 9;
  cairo_new_sub_path(cr);
  for (int i = 0; i < kTongues; ++i) {
    // Each tongue spans 40 degrees, and the half-tongue offset centres the first one straight up.
    const double a0 = 2 * kPi * i / kTongues - kPi / 2 - kPi / kTongues;
    const double a1 = a0 + 2 * kPi / kTongues;
    // The tip sways by up to 0.15 radians. Phase enters the sines here and in `lick` in whole
    // turns, so the flames at phase 1 match those at 0 and loop smoothly.
    const double mid = (a0 + a1) / 2 + 0.15 * std::sin(2 * kPi * (phase + i * 0.37));
    // 1 for a tongue pointing up, 0 for one pointing down, as y grows downwards.
    const double upward = 0.5 + 0.5 * -std::sin(mid);
    const double lick = 0.75 + 0.25 * std::sin(2 * kPi * (phase * 2 + i * 0.61));
    // Lick runs from 0.5 to 1, and a downward tongue gets only 0.35 of the length. The longest
    // possible tip lies exactly at `outer`.
    const double r = inner + (outer - inner) * lick * (0.35 + 0.65 * upward);
    cairo_line_to(cr, cx + inner * std::cos(a0), cy + inner * std::sin(a0));
    cairo_curve_to(cr, cx + (inner + r) / 2 * std::cos(a0 + 0.05), cy + (inner + r) / 2 * std::sin(a0 + 0.05),
                   cx + r * 0.85 * std::cos(mid - 0.2), cy + r * 0.85 * std::sin(mid - 0.2), cx + r * std::cos(mid),
                   cy + r * std::sin(mid));
    cairo_curve_to(cr, cx + r * 0.85 * std::cos(mid + 0.2), cy + r * 0.85 * std::sin(mid + 0.2),
                   cx + (inner + r) / 2 * std::cos(a1 - 0.05), cy + (inner + r) / 2 * std::sin(a1 - 0.05),
                   cx + inner * std::cos(a1), cy + inner * std::sin(a1));
  }
  cairo_close_path(cr);
  setColor(cr, color);
  cairo_fill_preserve(cr);
  stroke(cr, darker(color, 0.35), 1);
}

// A cold glow fading out from the cookie's rim.
void chill(cairo_t* cr, double cx, double cy, double inner, double outer) {
  // The glow is fully transparent at `outer`, so the disc shows no edge there.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
  cairo_pattern_add_color_stop_rgba(glow, 0, palette::iceDeep.r, palette::iceDeep.g, palette::iceDeep.b, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, palette::ice.r, palette::ice.g, palette::ice.b, 0);
  circle(cr, cx, cy, outer);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

void sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y - r);
  // Both control points sit at the same spot near the centre, which pulls the side inwards and
  // leaves four sharp points.
  cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
  cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
  cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
  cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
  cairo_close_path(cr);
  setColor(cr, palette::white, alpha);
  cairo_fill_preserve(cr);
  stroke(cr, palette::iceDeep, r * 0.15, alpha);
}

void cookie(cairo_t* cr, double cx, double cy, double r, Rgb dough, Rgb chip, double phase) {
  circle(cr, cx, cy, r);
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgb light = lighter(dough, 0.35);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dough.r, dough.g, dough.b);
  cairo_set_source(cr, shade);
  cairo_pattern_destroy(shade);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, r * 0.13);
  // The chips turn slowly with the flicker, so the cookie seems alive.
  constexpr double kChips[][2] = {{-0.45, -0.2}, {0.3, -0.45}, {0.45, 0.25}, {-0.15, 0.45}, {0.02, -0.02}};
  const double turn = phase * 0.5;
  for (const auto& chipAt : kChips) {
    // Plain rotation of offsets given as fractions of r. The outermost chip lies about 0.54 from
    // the centre, so with its radius of 0.14 it stays inside the rim at whatever angle.
    const double px = chipAt[0] * std::cos(turn) - chipAt[1] * std::sin(turn);
    const double py = chipAt[0] * std::sin(turn) + chipAt[1] * std::cos(turn);
    circle(cr, cx + px * r, cy + py * r, r * 0.14);
    fill(cr, chip);
  }
}

}  // namespace

void drawFood(cairo_t* cr, Food food, double x, double y, double w, double h, double phase) {
  const double cx = x + w / 2;
  const double reach = std::min(w, h) / 2;
  // The sizes are drawn for a box 46 across, where reach is 23: a hot cookie has radius 13.5 there
  // and an icy one 15. Other boxes scale them.
  const double r = (food == Food::hot ? 13.5 : 15) * reach / 23;
  if (food == Food::hot) {
    // Low in its box, so the flames have room above it.
    const double cy = y + h - r - 2.5 * reach / 23;
    // The distance from the cookie's centre to the box's top, used as the limit of the tallest
    // flames. In a 46 x 46 box the centre is at y + 30, so this is 30.
    const double top = cy - y;
    // Largest ring first, as each later one is shorter and lies over it. In that box they reach
    // 30, about 24.2 and about 18.5. The phase offsets keep the rings from flickering in step.
    flames(cr, cx, cy, r * 0.85, top, phase, hex(0xe8321e));
    flames(cr, cx, cy, r * 0.85, r + (top - r) * 0.65, phase + 0.3, palette::fire);
    flames(cr, cx, cy, r * 0.85, r + (top - r) * 0.3, phase + 0.6, palette::flame);
    cookie(cr, cx, cy, r, hex(0xf2862b), hex(0x6e1f0e), phase);
    return;
  }
  const double cy = y + h / 2;
  // Painted before the cookie, which hides the middle of the glow.
  chill(cr, cx, cy, r, reach);
  cookie(cr, cx, cy, r, hex(0xaedcf5), hex(0x3a86c4), phase);
  // Snow along the top of the cookie.
  cairo_save(cr);
  circle(cr, cx, cy, r);
  cairo_clip(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - r, cy - r * 0.2);
  // Seven points across the full width alternate between 0.4 and 0.1 of r above the centre, making
  // a jagged lower edge. The corners added after the loop lie outside the circle and are clipped
  // to its curve.
  for (int i = 0; i <= 6; ++i) {
    const double px = cx - r + i * r / 3;
    cairo_line_to(cr, px, cy - r * (i % 2 == 0 ? 0.4 : 0.1));
  }
  cairo_line_to(cr, cx + r, cy - r);
  cairo_line_to(cr, cx - r, cy - r);
  cairo_close_path(cr);
  fill(cr, palette::white, 0.9);
  cairo_restore(cr);
  constexpr int kSparkles = 3;
  for (int i = 0; i < kSparkles; ++i) {
    const double a = 2 * kPi * (i / static_cast<double>(kSparkles)) - kPi / 2;
    const double twinkle = 0.5 + 0.5 * std::sin(2 * kPi * (phase + i / static_cast<double>(kSparkles)));
    // Between 0.35 and 0.75 of the gap around the cookie. Setting the distance to reach - sr keeps
    // the outer tip on the reach circle while the sparkle grows inwards, over the cookie's edge at
    // its largest.
    const double sr = (reach - r) * (0.35 + 0.4 * twinkle);
    const double d = reach - sr;
    sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), sr, 0.4 + 0.6 * twinkle);
  }
}

}  // namespace artgen
