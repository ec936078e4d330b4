/*
 * Paints the frames of the scenery sheets: the comet, two waterfalls, a tree crown and a whole
 * tree. Each picture function draws one frame, given as a FrameBox, and places things relative to
 * that box. Water and foam move through b.phase(), the comet and the trees only through their box.
 * Random numbers are seeded afresh on each call, so what is random stays the same from one frame
 * to the next and only the phase moves it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "tools/artgen/palette.hpp"
#include "tools/artgen/sheet_art.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
// Frames with an index of 31 or more are left empty by cometPicture().
constexpr int kCometFramesInView = 31;

void fourPointSparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  polygon(cr, {{x, y - r}, {x + r * 0.25, y - r * 0.25}, {x + r, y}, {x + r * 0.25, y + r * 0.25},
               {x, y + r}, {x - r * 0.25, y + r * 0.25}, {x - r, y}, {x - r * 0.25, y - r * 0.25}});
  fill(cr, palette::white, alpha);
}

// White streaks that slide down the water by one step per frame and join up after the last.
void streaks(cairo_t* cr, double x, double w, double top, double bottom, double phase, double period, int lanes,
             double alpha) {
  // Seeding by the lane count gives each frame the same lanes, lengths and offsets.
  Random random(0x5eed + lanes);
  for (int lane = 0; lane < lanes; ++lane) {
    const double lx = x + w * (lane + 0.5) / lanes + random.range(-w / lanes / 4, w / lanes / 4);
    const double length = period * random.range(0.25, 0.5);
    const double start = random.range(0, period) + phase * period;
    // The wrap makes phase 1 look like phase 0. Starting up to one period early covers streaks
    // still coming in over `top`, so callers have to clip. With top 0, period 96 and a random
    // offset of 30, phase 0.5 gives -18, 78, 174 and phase 0.75 gives -90, 6, 102: a move of 24.
    for (double y = top - period + std::fmod(start, period); y < bottom; y += period) {
      cairo_move_to(cr, lx, y);
      cairo_line_to(cr, lx, std::min(y + length, bottom));
    }
    stroke(cr, palette::white, random.range(1.5, 3.5), alpha);
  }
}

void foamPuffs(cairo_t* cr, double x, double w, double y, double size, double phase, int count) {
  Random random(0xf0a3 + count);
  for (int i = 0; i < count; ++i) {
    const double px = x + w * (i + 0.5) / count;
    // Each puff has its own offset in the cycle, so puffs bob out of step yet return to their
    // start when the phase reaches 1. Radii run from 0.3 to 0.8 of `size`.
    const double bounce = std::sin(2 * kPi * (phase + random.next()));
    const double r = size * (0.55 + 0.25 * bounce);
    circle(cr, px, y - r * 0.4 - size * 0.2 * bounce, r);
  }
  setColor(cr, palette::foam);
  cairo_fill_preserve(cr);
  stroke(cr, palette::iceDeep, 1.5, 0.6);
}

void leafBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color) {
  ellipse(cr, cx, cy, rx, ry);
  fillOutlined(cr, color, 2.2, palette::ink);
}

// A crown of leaf clumps filling its box: the dark outer clumps first, then lit clumps over them.
struct Clump {
  double u, v, ru, rv;  // centre and radii as fractions of the box
};

void crown(cairo_t* cr, const FrameBox& b, std::initializer_list<Clump> clumps) {
  for (const Clump& c : clumps) leafBlob(cr, b.x + c.u * b.w, b.y + c.v * b.h, c.ru * b.w, c.rv * b.h, palette::leafDark);
  // Refilling the clumps 2 units smaller paints over the outlines that cross the inside, while the
  // silhouette's line stays: a 2.2 wide line reaches only 1.1 inward. Clump radii must come to
  // more than 2 units.
  for (const Clump& c : clumps) {
    ellipse(cr, b.x + c.u * b.w, b.y + c.v * b.h, c.ru * b.w - 2, c.rv * b.h - 2);
  }
  fill(cr, palette::leafDark);
  for (const Clump& c : clumps) {
    ellipse(cr, b.x + (c.u - c.ru * 0.15) * b.w, b.y + (c.v - c.rv * 0.2) * b.h, c.ru * b.w * 0.75, c.rv * b.h * 0.7);
  }
  fill(cr, palette::leaf);
  for (const Clump& c : clumps) {
    ellipse(cr, b.x + (c.u - c.ru * 0.3) * b.w, b.y + (c.v - c.rv * 0.4) * b.h, c.ru * b.w * 0.35, c.rv * b.h * 0.3);
  }
  fill(cr, palette::leafLight);
}

}  // namespace

void cometPicture(cairo_t* cr, const FrameBox& b) {
  if (b.index >= kCometFramesInView) return;
  const double r = std::min(b.w, b.h) * 0.22;
  // The halo's radius of 1.2 r just touches the left and bottom edges. In a 100 by 50 frame r is
  // 11, and the head sits 13.2 from each.
  const double hx = b.x + r * 1.2;
  const double hy = b.y + b.h - r * 1.2;
  const double tx = b.x + b.w;
  const double ty = b.y;
  const double angle = std::atan2(ty - hy, tx - hx);
  // The unit normal to the tail, which sets its two sides and the sparkles off the centre line.
  const double nx = -std::sin(angle);
  const double ny = std::cos(angle);

  // The tail: two tapered, fading layers from the head towards the frame's far corner.
  for (const auto& [spread, color, alpha] :
       {std::tuple{1.35, palette::orange, 0.75}, std::tuple{0.8, palette::flame, 0.9}}) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(hx, hy, tx, ty);
    cairo_pattern_add_color_stop_rgba(fade, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(fade, 1, color.r, color.g, color.b, 0);
    cairo_move_to(cr, hx + nx * r * spread, hy + ny * r * spread);
    cairo_curve_to(cr, hx + (tx - hx) * 0.4 + nx * r * spread * 0.8, hy + (ty - hy) * 0.4 + ny * r * spread * 0.8,
                   tx - (tx - hx) * 0.1, ty - (ty - hy) * 0.1, tx, ty);
    cairo_curve_to(cr, tx - (tx - hx) * 0.1, ty - (ty - hy) * 0.1, hx + (tx - hx) * 0.4 - nx * r * spread * 0.8,
                   hy + (ty - hy) * 0.4 - ny * r * spread * 0.8, hx - nx * r * spread, hy - ny * r * spread);
    cairo_close_path(cr);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }
  cairo_pattern_t* halo = cairo_pattern_create_radial(hx, hy, r * 0.5, hx, hy, r * 1.2);
  cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.8, 0.4, 0);
  circle(cr, hx, hy, r * 1.2);
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  circle(cr, hx, hy, r * 0.8);
  fillOutlined(cr, hex(0xfff6c8), std::max(0.8, r * 0.14), palette::goldDark);
  circle(cr, hx - r * 0.25, hy - r * 0.25, r * 0.25);
  fill(cr, palette::white);
  for (int i = 1; i <= 3; ++i) {
    const double t = 0.25 + 0.2 * i;
    const double side = (i % 2 == 0 ? 1 : -1) * r * 0.6;
    fourPointSparkle(cr, hx + (tx - hx) * t + nx * side, hy + (ty - hy) * t + ny * side, r * 0.35, 0.9);
  }
}

void narrowFallPicture(cairo_t* cr, const FrameBox& b) {
  const double bottom = b.y + b.h;
  const double footY = b.y + 680;
  // Starting 10 above the frame puts the rounded top corners outside it, so the water seems to run
  // in from above.
  roundedRect(cr, b.x + 4, b.y - 10, b.w - 8, footY - b.y + 10, 6);
  setVerticalGradient(cr, b.y, palette::waterDeep, footY, palette::water);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 2.5);
  cairo_save(cr);
  roundedRect(cr, b.x + 4, b.y - 10, b.w - 8, footY - b.y + 10, 6);
  cairo_clip(cr);
  streaks(cr, b.x + 4, b.w - 8, b.y, footY, b.phase(), 96, 5, 0.7);
  cairo_restore(cr);
  foamPuffs(cr, b.x + 4, b.w - 8, footY + 10, 12, b.phase(), 4);
  // In the frames that reach the bottom, spray leaps up off the pool.
  if (bottom > footY + 20) {
    const double spray = (bottom - footY) * 0.5;
    for (int i = 0; i < 5; ++i) {
      // Six whole cycles per loop let the last frame lead back to the first, and the 0.2 steps
      // spread the five drops evenly over a cycle. In a frame 740 high their centres move between
      // 4 and 22 above the bottom.
      const double t = b.phase() * 6 + i * 0.2;
      circle(cr, b.x + b.w * (0.1 + 0.2 * i), bottom - spray * (0.3 + 0.3 * std::sin(2 * kPi * t)) - 4, 4 + i % 2);
    }
    fill(cr, palette::foam, 0.9);
  }
}

void wideFallPicture(cairo_t* cr, const FrameBox& b) {
  const double lipY = b.y + 34;
  const double footY = b.y + b.h - 48;
  const auto sheet = [&](double inset) {
    cairo_move_to(cr, b.x + 14 + inset, lipY);
    cairo_curve_to(cr, b.x + 6 + inset, lipY + 200, b.x + inset, footY - 200, b.x + inset, footY);
    cairo_line_to(cr, b.x + b.w - inset, footY);
    cairo_curve_to(cr, b.x + b.w - inset, footY - 200, b.x + b.w - 6 - inset, lipY + 200, b.x + b.w - 14 - inset,
                   lipY);
    cairo_close_path(cr);
  };
  sheet(0);
  setVerticalGradient(cr, lipY, palette::waterDeep, footY, palette::water);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  cairo_save(cr);
  // The stroke used up the path, so the sheet is built again, 2 further in at the sides: the ink
  // reaches 1.5 inward and the streaks should stay off it.
  sheet(2);
  cairo_clip(cr);
  streaks(cr, b.x, b.w, lipY, footY, b.phase(), 150, 9, 0.65);
  cairo_restore(cr);
  // The lip where the river tips over the cliff.
  roundedRect(cr, b.x + 8, b.y + 6, b.w - 16, 40, 20);
  setVerticalGradient(cr, b.y, palette::water, b.y + 46, lighter(palette::water, 0.3));
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  ellipse(cr, b.x + b.w / 2, b.y + 20, b.w * 0.35, 6);
  fill(cr, palette::white, 0.5);
  foamPuffs(cr, b.x + 4, b.w - 8, b.y + b.h - 12, 24, b.phase(), 7);
}

void crownPicture(cairo_t* cr, const FrameBox& b) {
  crown(cr, b, {{0.22, 0.62, 0.2, 0.33}, {0.78, 0.62, 0.2, 0.33}, {0.5, 0.66, 0.26, 0.32}, {0.33, 0.36, 0.22, 0.33},
                {0.67, 0.36, 0.22, 0.33}, {0.5, 0.3, 0.2, 0.29}});
  // The fixed seed keeps the red dots in the same place relative to the box in each frame.
  Random random(0xa77e5);
  for (int i = 0; i < 5; ++i) {
    circle(cr, b.x + b.w * random.range(0.2, 0.8), b.y + b.h * random.range(0.3, 0.75), 5);
    fillOutlined(cr, palette::red, 1.5, palette::ink);
  }
}

void wideTreePicture(cairo_t* cr, const FrameBox& b) {
  // The trunk stands still at the middle of the untrimmed frame; the crown above it leans.
  const double baseX = b.sourceWidth / 2;
  const double baseY = b.y + b.h;
  // With a source 200 wide and a box from 30 to 190, baseX is 100 and the lean is 10: the fork's
  // tips move by 6 and its middle by 5, while the foot stays put.
  const double lean = b.x + b.w / 2 - baseX;
  const double forkY = b.y + b.h * 0.55;
  polygon(cr, {{baseX - 16, baseY}, {baseX - 9, forkY + 20}, {baseX - 30 + lean * 0.6, forkY - 20},
               {baseX - 18 + lean * 0.6, forkY - 24}, {baseX + lean * 0.5, forkY}, {baseX + 22 + lean * 0.6, forkY - 26},
               {baseX + 34 + lean * 0.6, forkY - 20}, {baseX + 9, forkY + 20}, {baseX + 16, baseY}});
  setVerticalGradient(cr, forkY, palette::bark, baseY, palette::barkDark);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 2.5);
  // crown() reads only x, y, w and h, so sourceWidth can be left out. The crown fills the top 62%
  // of the box and is painted last, over the fork at 55%.
  crown(cr, {.index = b.index, .count = b.count, .x = b.x, .y = b.y, .w = b.w, .h = b.h * 0.62},
        {{0.12, 0.6, 0.12, 0.36}, {0.88, 0.6, 0.12, 0.36}, {0.3, 0.55, 0.18, 0.42}, {0.7, 0.55, 0.18, 0.42},
         {0.5, 0.5, 0.2, 0.45}, {0.38, 0.3, 0.16, 0.3}, {0.62, 0.3, 0.16, 0.3}});
}

}  // namespace artgen
