#include "tools/artgen/food.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/draw.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A ring of flame tongues, each licking up and down at its own pace.
void flames(cairo_t* cr, double cx, double cy, double inner, double outer, double phase, Rgb color) {
  constexpr int kTongues = 11;
  cairo_new_sub_path(cr);
  for (int i = 0; i < kTongues; ++i) {
    const double a0 = 2 * kPi * i / kTongues - kPi / 2;
    const double a1 = a0 + 2 * kPi / kTongues;
    const double mid = (a0 + a1) / 2 + 0.12 * std::sin(2 * kPi * (phase + i * 0.37));
    const double lick = 0.7 + 0.3 * std::sin(2 * kPi * (phase * 2 + i * 0.61));
    const double r = inner + (outer - inner) * lick;
    cairo_line_to(cr, cx + inner * std::cos(a0), cy + inner * std::sin(a0));
    cairo_curve_to(cr, cx + (inner + r) / 2 * std::cos(a0 + 0.1), cy + (inner + r) / 2 * std::sin(a0 + 0.1),
                   cx + r * 0.9 * std::cos(mid - 0.15), cy + r * 0.9 * std::sin(mid - 0.15), cx + r * std::cos(mid),
                   cy + r * std::sin(mid));
    cairo_curve_to(cr, cx + r * 0.9 * std::cos(mid + 0.15), cy + r * 0.9 * std::sin(mid + 0.15),
                   cx + (inner + r) / 2 * std::cos(a1 - 0.1), cy + (inner + r) / 2 * std::sin(a1 - 0.1),
                   cx + inner * std::cos(a1), cy + inner * std::sin(a1));
  }
  cairo_close_path(cr);
  setColor(cr, color);
  cairo_fill(cr);
}

void sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y - r);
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
    const double px = chipAt[0] * std::cos(turn) - chipAt[1] * std::sin(turn);
    const double py = chipAt[0] * std::sin(turn) + chipAt[1] * std::cos(turn);
    circle(cr, cx + px * r, cy + py * r, r * 0.14);
    fill(cr, chip);
  }
}

}  // namespace

void drawFood(cairo_t* cr, Food food, double x, double y, double w, double h, double phase) {
  const double cx = x + w / 2;
  const double cy = y + h / 2;
  const double reach = std::min(w, h) / 2;
  const double r = 14.5 * reach / 23;
  if (food == Food::hot) {
    flames(cr, cx, cy, r * 0.9, reach, phase, palette::fire);
    flames(cr, cx, cy, r * 0.9, r + (reach - r) * 0.55, phase + 0.5, palette::flame);
    cookie(cr, cx, cy, r, hex(0xe0913f), hex(0x5a2a16), phase);
    return;
  }
  circle(cr, cx, cy, r + (reach - r) * 0.55);
  fill(cr, palette::ice, 0.6);
  cookie(cr, cx, cy, r, palette::ice, palette::iceDeep, phase);
  // Frosting along the top edge.
  cairo_save(cr);
  circle(cr, cx, cy, r);
  cairo_clip(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - r, cy - r * 0.2);
  for (int i = 0; i <= 6; ++i) {
    const double px = cx - r + i * r / 3;
    cairo_line_to(cr, px, cy - r * (i % 2 == 0 ? 0.35 : 0.05));
  }
  cairo_line_to(cr, cx + r, cy - r);
  cairo_line_to(cr, cx - r, cy - r);
  cairo_close_path(cr);
  fill(cr, palette::white, 0.85);
  cairo_restore(cr);
  constexpr int kSparkles = 4;
  for (int i = 0; i < kSparkles; ++i) {
    const double a = 2 * kPi * (i / static_cast<double>(kSparkles) + 0.125);
    const double twinkle = 0.5 + 0.5 * std::sin(2 * kPi * (phase + i * 0.25));
    const double sr = (reach - r) * (0.5 + 0.5 * twinkle);
    const double d = reach - sr;
    sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), sr, 0.5 + 0.5 * twinkle);
  }
}

}  // namespace artgen
