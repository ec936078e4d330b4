/*
 * Draws the interface icons as vector shapes around a centre (cx, cy), with proportions taken from
 * one size s. Most are built as a path and handed to fillOutlined, with details painted on top
 * afterwards. Open lines such as arcs get their dark edge by being stroked twice, wide in ink and
 * then narrower in colour. Where parts of one path overlap, the fill rule decides whether the
 * overlap is solid or a hole.
 */
#include "tools/artgen/icons.hpp"

#include <cmath>
#include <numbers>

namespace artgen::icons {

namespace {

constexpr double kPi = std::numbers::pi;

// The outline width grows with the icon, 9 for a size of 100, so an icon looks alike at different
// sizes.
double rim(double s) { return s * 0.09; }

}  // namespace

void pauseBars(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double barW = s * 0.3;
  const double gap = s * 0.18;
  // At s = 100 the bars run from -39 to -9 and from 9 to 39 around cx. Both go into one path, so a
  // single call paints them.
  roundedRect(cr, cx - gap / 2 - barW, cy - s / 2, barW, s, barW * 0.3);
  roundedRect(cr, cx + gap / 2, cy - s / 2, barW, s, barW * 0.3);
  fillOutlined(cr, color, rim(s), palette::ink);
}

void house(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double half = s * 0.5;
  // One closed outline, clockwise from the roof's peak. The eaves reach 1.05 of half while the
  // walls stand at 0.72, which gives the overhang.
  polygon(cr, {{cx, cy - half},
               {cx + half * 1.05, cy - half * 0.05},
               {cx + half * 0.72, cy - half * 0.05},
               {cx + half * 0.72, cy + half},
               {cx - half * 0.72, cy + half},
               {cx - half * 0.72, cy - half * 0.05},
               {cx - half * 1.05, cy - half * 0.05}});
  fillOutlined(cr, color, rim(s), palette::ink);
  // The door's offset and height add up to 1.0 of half, so it stands exactly on the house's bottom
  // edge.
  roundedRect(cr, cx - half * 0.22, cy + half * 0.3, half * 0.44, half * 0.7, half * 0.12);
  fill(cr, palette::ink, 0.85);
}

void playTriangle(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double h = s / 2;
  // The tip reaches further right than the flat side does left, since a triangle's weight lies
  // towards its flat side and it would otherwise look off centre.
  polygon(cr, {{cx - h * 0.75, cy - h}, {cx + h * 0.95, cy}, {cx - h * 0.75, cy + h}});
  fillOutlined(cr, color, rim(s), palette::ink);
}

void restartArrow(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double r = s * 0.38;
  const double band = s * 0.17;
  const double from = -kPi * 0.35;
  const double to = kPi * 1.3;
  cairo_new_sub_path(cr);
  // The outer arc runs forward for 297 degrees and the inner arc runs back. Cairo joins their ends
  // with a straight line, so the two make one closed band.
  cairo_arc(cr, cx, cy, r + band / 2, from, to);
  cairo_arc_negative(cr, cx, cy, r - band / 2, to, from);
  cairo_close_path(cr);
  // The head at the open end points on round the circle.
  const double hx = cx + r * std::cos(from);
  const double hy = cy + r * std::sin(from);
  // (tx, ty) is the direction of growing angle and (nx, ny) points outwards, both of length 1. The
  // head can then be laid out along and across the band.
  const double tx = -std::sin(from);
  const double ty = std::cos(from);
  const double nx = std::cos(from);
  const double ny = std::sin(from);
  // The base lies across the band's open end, 1.4 bands to either side of its middle line. The tip
  // is set against the direction of growing angle, so it points into the gap.
  polygon(cr, {{hx + nx * band * 1.4, hy + ny * band * 1.4},
               {hx - tx * band * 1.6, hy - ty * band * 1.6},
               {hx - nx * band * 1.4, hy - ny * band * 1.4}});
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillOutlined(cr, color, rim(s) * 0.8, palette::ink);
}

void magnifier(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double r = s * 0.3;
  const double lx = cx - s * 0.1;
  const double ly = cy - s * 0.1;
  cairo_save(cr);
  cairo_translate(cr, lx, ly);
  cairo_rotate(cr, kPi / 4);
  // Turning about the lens centre lets the handle be a plain upright bar. It starts at 0.9 of r,
  // so the lens painted next covers the joint.
  roundedRect(cr, -s * 0.08, r * 0.9, s * 0.16, s * 0.42, s * 0.06);
  fillOutlined(cr, palette::woodDark, rim(s), palette::ink);
  cairo_restore(cr);
  circle(cr, lx, ly, r);
  fillOutlined(cr, hex(0xcdeeff), rim(s) * 1.6, palette::ink);
  circle(cr, lx, ly, r);
  // A narrower coloured ring over the wide ink one leaves 0.45 of a rim dark on both sides of it.
  stroke(cr, color, rim(s) * 0.7);
  cairo_new_sub_path(cr);
  // These angles lie at the upper left of the glass, where the glint goes.
  cairo_arc(cr, lx, ly, r * 0.6, kPi * 1.1, kPi * 1.45);
  stroke(cr, palette::white, rim(s) * 0.7);
}

void padlock(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.72;
  const double bodyH = s * 0.52;
  const double top = cy - s / 2;
  cairo_new_sub_path(cr);
  // The upper half of a circle. It is built twice because stroking uses up the path: 0.2 of s in
  // ink, then 0.09 in grey, leaving a dark edge of 0.055 on both sides.
  cairo_arc(cr, cx, top + s * 0.3, w * 0.3, kPi, 2 * kPi);
  stroke(cr, palette::ink, s * 0.2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, top + s * 0.3, w * 0.3, kPi, 2 * kPi);
  stroke(cr, palette::rockLight, s * 0.09);
  roundedRect(cr, cx - w / 2, cy + s / 2 - bodyH, w, bodyH, s * 0.08);
  fillOutlined(cr, palette::gold, rim(s), palette::ink);
  // The keyhole's circle and its flared slot are traced the same way round, so their overlap stays
  // filled when both are painted at once.
  circle(cr, cx, cy + s / 2 - bodyH * 0.58, s * 0.07);
  polygon(cr, {{cx - s * 0.04, cy + s / 2 - bodyH * 0.55},
               {cx + s * 0.04, cy + s / 2 - bodyH * 0.55},
               {cx + s * 0.06, cy + s / 2 - bodyH * 0.22},
               {cx - s * 0.06, cy + s / 2 - bodyH * 0.22}});
  fill(cr, palette::ink);
}

void gear(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  constexpr int kTeeth = 8;
  const double outer = s * 0.5;
  const double inner = s * 0.36;
  cairo_new_sub_path(cr);
  for (int i = 0; i < kTeeth * 4; ++i) {
    // Four points a tooth, two out and two in, 11.25 degrees apart. The half step back puts the
    // first tooth's outer points evenly about angle 0.
    const double a = (i - 0.5) * 2 * kPi / (kTeeth * 4);
    const double r = (i % 4 < 2) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  circle(cr, cx, cy, s * 0.15);
  // Even-odd turns the inner circle into a hole; with winding it would be filled. The rule stays
  // on the context, so it is set back after painting.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillOutlined(cr, color, rim(s), palette::ink);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void exitDoor(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double h = s;
  const double w = s * 0.55;
  const double left = cx - s * 0.45;
  roundedRect(cr, left, cy - h / 2, w, h, s * 0.06);
  fillOutlined(cr, palette::woodDark, rim(s), palette::ink);
  circle(cr, left + w * 0.75, cy + h * 0.05, s * 0.05);
  fill(cr, palette::gold);
  // The arrow walks out of the door.
  const double ax = cx + s * 0.05;
  polygon(cr, {{ax, cy - s * 0.09},
               {ax + s * 0.22, cy - s * 0.09},
               {ax + s * 0.22, cy - s * 0.24},
               {ax + s * 0.48, cy},
               {ax + s * 0.22, cy + s * 0.24},
               {ax + s * 0.22, cy + s * 0.09},
               {ax, cy + s * 0.09}});
  fillOutlined(cr, color, rim(s) * 0.9, palette::ink);
}

void skipArrows(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double h = s / 2;
  // The second triangle begins slightly before the first one's tip, and the bar slightly before
  // the second's. The three shapes touch and are painted as one path.
  polygon(cr, {{cx - h * 1.1, cy - h * 0.8}, {cx - h * 0.1, cy}, {cx - h * 1.1, cy + h * 0.8}});
  polygon(cr, {{cx - h * 0.2, cy - h * 0.8}, {cx + h * 0.8, cy}, {cx - h * 0.2, cy + h * 0.8}});
  roundedRect(cr, cx + h * 0.78, cy - h * 0.8, h * 0.3, h * 1.6, h * 0.08);
  fillOutlined(cr, color, rim(s), palette::ink);
}

void speaker(cairo_t* cr, double cx, double cy, double s, bool waves, Rgb color) {
  const double left = cx - s * 0.45;
  polygon(cr, {{left, cy - s * 0.16},
               {left + s * 0.2, cy - s * 0.16},
               {left + s * 0.48, cy - s * 0.42},
               {left + s * 0.48, cy + s * 0.42},
               {left + s * 0.2, cy + s * 0.16},
               {left, cy + s * 0.16}});
  fillOutlined(cr, color, rim(s), palette::ink);
  if (!waves) return;
  for (int i = 1; i <= 2; ++i) {
    cairo_new_sub_path(cr);
    // The two waves have radii of 0.31 and 0.48 of s and open 45 degrees above and below the axis.
    // Each is finished in ink and colour before the next one starts.
    cairo_arc(cr, left + s * 0.45, cy, s * (0.14 + 0.17 * i), -kPi / 4, kPi / 4);
    stroke(cr, palette::ink, s * 0.16);
    cairo_new_sub_path(cr);
    cairo_arc(cr, left + s * 0.45, cy, s * (0.14 + 0.17 * i), -kPi / 4, kPi / 4);
    stroke(cr, color, s * 0.07);
  }
}

void musicNote(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double headR = s * 0.14;
  const double lx = cx - s * 0.22;
  const double rx = cx + s * 0.26;
  const double headY = cy + s * 0.32;
  const double top = cy - s * 0.45;
  // Stems and slanted beam form one outline. The beam's left end is 0.12 of s lower, as is the
  // left head, so both stems have the same length.
  polygon(cr, {{lx + headR * 0.7, headY - headR * 0.3},
               {lx + headR * 0.7, top + s * 0.12},
               {rx + headR * 0.7, top},
               {rx + headR * 0.7, headY - s * 0.12 - headR * 0.3},
               {rx + headR * 0.7 - s * 0.09, headY - s * 0.12 - headR * 0.3},
               {rx + headR * 0.7 - s * 0.09, top + s * 0.16},
               {lx + headR * 0.7 + s * 0.09, top + s * 0.26},
               {lx + headR * 0.7 + s * 0.09, headY - headR * 0.3}});
  ellipse(cr, lx, headY, headR * 1.25, headR);
  ellipse(cr, rx, headY - s * 0.12, headR * 1.25, headR);
  // Heads and stems overlap, and the winding rule keeps the overlap solid where even-odd would cut
  // holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillOutlined(cr, color, rim(s) * 0.8, palette::ink);
}

void crossOut(cairo_t* cr, double cx, double cy, double s) {
  // The ink pass comes first and is twice as wide, which leaves 0.05 of s of dark edge on both
  // sides of the red.
  for (const auto& [width, color] : {std::pair{s * 0.2, palette::ink}, std::pair{s * 0.1, palette::red}}) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.42);
    stroke(cr, color, width);
  }
}

void envelope(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  const double w = s;
  const double h = s * 0.68;
  roundedRect(cr, cx - w / 2, cy - h / 2, w, h, s * 0.07);
  fillOutlined(cr, color, rim(s), palette::ink);
  // An open V for the flap, starting just inside the upper corners so that it stays clear of the
  // rounded outline, and meeting slightly below the middle.
  cairo_move_to(cr, cx - w / 2 + s * 0.05, cy - h / 2 + s * 0.05);
  cairo_line_to(cr, cx, cy + s * 0.05);
  cairo_line_to(cr, cx + w / 2 - s * 0.05, cy - h / 2 + s * 0.05);
  stroke(cr, palette::ink, rim(s) * 0.8);
}

void phone(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  // A receiver lying on its back: the grip arches over, the two cups hang from its ends.
  const double r = s * 0.46;
  const double arcY = cy + s * 0.24;
  const double from = kPi * 1.15;
  const double to = kPi * 1.85;
  // The grip is stroked wide in ink and then in colour, leaving 0.055 of s as its edge. The cups
  // come later so that they cover its ends.
  for (const auto& [width, shade] : {std::pair{s * 0.26, palette::ink}, std::pair{s * 0.15, color}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, arcY, r, from, to);
    stroke(cr, shade, width);
  }
  for (int side : {-1, 1}) {
    // The cosine of `from` is negative, so side -1 is the right-hand cup and side 1 the left. The
    // shift and tilt below follow that: subtracting side * s * 0.05 moves a cup outwards.
    const double ex = cx + side * r * std::cos(from);
    const double ey = arcY + r * std::sin(from);
    cairo_save(cr);
    cairo_translate(cr, ex - side * s * 0.05, ey + s * 0.1);
    cairo_rotate(cr, side * kPi / 9);
    roundedRect(cr, -s * 0.2, -s * 0.1, s * 0.4, s * 0.2, s * 0.09);
    fillOutlined(cr, color, rim(s), palette::ink);
    cairo_restore(cr);
  }
}

void videoCamera(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  roundedRect(cr, cx - s * 0.5, cy - s * 0.3, s * 0.68, s * 0.6, s * 0.1);
  polygon(cr, {{cx + s * 0.16, cy - s * 0.08},
               {cx + s * 0.5, cy - s * 0.28},
               {cx + s * 0.5, cy + s * 0.28},
               {cx + s * 0.16, cy + s * 0.08}});
  // The lens overlaps the body by 0.02 of s, and winding keeps that strip filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillOutlined(cr, color, rim(s), palette::ink);
  polygon(cr, {{cx - s * 0.26, cy - s * 0.15}, {cx - s * 0.26, cy + s * 0.15}, {cx + s * 0.0, cy}});
  fill(cr, palette::red);
}

void heartShape(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  heart(cr, cx, cy, s);
  fillOutlined(cr, color, rim(s), palette::ink);
  // A soft highlight on the upper left lobe, painted after the outline so that it lies on top.
  ellipse(cr, cx - s * 0.22, cy - s * 0.18, s * 0.1, s * 0.07);
  fill(cr, palette::white, 0.7);
}

void starShape(cairo_t* cr, double cx, double cy, double s, Rgb color) {
  // A five-pointed star reaches further above its centre than below. Moving it down by 0.04 of s
  // evens that out, to about 0.51 above and 0.485 below cy.
  star(cr, cx, cy + s * 0.04, s * 0.55, s * 0.25);
  fillOutlined(cr, color, rim(s), palette::ink);
  // A smaller pale star, shifted up and left, reads as a sheen on the first.
  star(cr, cx - s * 0.03, cy + s * 0.01, s * 0.32, s * 0.13);
  fill(cr, palette::white, 0.35);
}

void coinShape(cairo_t* cr, double cx, double cy, double s) {
  circle(cr, cx, cy, s / 2);
  fillOutlined(cr, palette::gold, rim(s), palette::ink);
  circle(cr, cx, cy, s * 0.33);
  stroke(cr, palette::goldDark, rim(s));
  // Lowered by 0.02 of s for the same balance as in starShape; its points stay within the inner
  // ring.
  star(cr, cx, cy + s * 0.02, s * 0.2, s * 0.09);
  fill(cr, palette::goldDark);
}

}  // namespace artgen::icons
