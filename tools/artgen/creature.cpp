/*
 * Draws the two creatures as layered vector shapes and works out the pose for a frame of their
 * animation. creaturePose turns a frame index into a Pose, and drawCreature paints that pose from
 * back to front, so the order of its calls decides what covers what. Lengths are fractions of the
 * creature's size, which lets it scale freely. The helpers share nothing but the cairo context and
 * use up the paths they build.
 */
#include "tools/artgen/creature.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/draw.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRun = 25;

struct Colors {
  Rgb body, belly, feature;
};

Colors colorsOf(Species species) {
  if (species == Species::buzzer) return {hex(0xffc928), hex(0xfff0a8), hex(0x5a3a1c)};
  return {palette::purple, hex(0xd9c4f5), hex(0x6c43a8)};
}

// Sway moves the tips while the roots stay put. The roots start a little below `top`, so the body
// painted afterwards hides them.
void antennae(cairo_t* cr, const Colors& c, double cx, double top, double s, double sway) {
  for (int side : {-1, 1}) {
    const double baseX = cx + side * s * 0.12;
    const double tipX = cx + side * s * 0.22 + sway;
    const double tipY = top - s * 0.1;
    cairo_move_to(cr, baseX, top + s * 0.06);
    cairo_curve_to(cr, baseX, top - s * 0.02, tipX, tipY + s * 0.05, tipX, tipY);
    stroke(cr, palette::ink, s * 0.04);
    circle(cr, tipX, tipY, s * 0.055);
    fillOutlined(cr, c.feature, s * 0.025, palette::ink);
  }
}

void wings(cairo_t* cr, double cx, double cy, double s, double flap) {
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.3, cy - s * 0.2);
    // Multiplying by `side` mirrors the tilt. It is 0.6 radians at rest and runs from 0.35 to 0.85
    // as flap goes from -1 to 1.
    cairo_rotate(cr, side * (0.6 + 0.25 * flap));
    ellipse(cr, 0, -s * 0.02, s * 0.11, s * 0.2);
    // Done by hand rather than with fillOutlined, which has no alpha and would make the wings
    // opaque.
    setColor(cr, hex(0xe9f7ff), 0.85);
    cairo_fill_preserve(cr);
    stroke(cr, palette::ink, s * 0.025);
    cairo_restore(cr);
  }
}

void body(cairo_t* cr, Species species, const Colors& c, double cx, double cy, double rx, double ry, double s) {
  ellipse(cr, cx, cy, rx, ry);
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.45, rx * 0.1, cx, cy, rx * 1.05);
  const Rgb light = lighter(c.body, 0.3);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, c.body.r, c.body.g, c.body.b);
  cairo_set_source(cr, shade);
  // The context holds its own reference to the pattern, so dropping this one here leaks nothing
  // and leaves the source usable.
  cairo_pattern_destroy(shade);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // The clip takes the body path that the fill preserved, so the belly and the stripes cannot
  // spill past the silhouette.
  cairo_clip(cr);
  ellipse(cr, cx, cy + ry * 0.55, rx * 0.62, ry * 0.5);
  fill(cr, c.belly);
  if (species == Species::buzzer) {
    for (double band : {0.38, 0.72}) {
      // Two equal ellipses, one s * 0.06 lower, cancel under the even-odd rule where they overlap.
      // That leaves a curved stripe along the top; the matching sliver at the bottom falls below
      // the body and is clipped away.
      ellipse(cr, cx, cy + ry * band + ry * 0.9, rx * 1.3, ry * 0.95);
      ellipse(cr, cx, cy + ry * band + ry * 0.9 + s * 0.06, rx * 1.3, ry * 0.95);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      fill(cr, c.feature, 0.85);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
  }
  cairo_restore(cr);
  // The clip used up the path, so it is built again. Stroking after the restore keeps the outer
  // half of the line and covers the ends of the stripes.
  ellipse(cr, cx, cy, rx, ry);
  stroke(cr, palette::ink, s * 0.035);
}

void eye(cairo_t* cr, const Colors& c, double ex, double ey, double s, const Pose& pose) {
  const double rx = s * 0.115;
  const double ry = s * 0.135;
  if (pose.content) {
    cairo_new_sub_path(cr);
    // With y pointing down, these angles pass over the top of the circle, giving an upward arch.
    // Blink and gaze are ignored for a content creature.
    cairo_arc(cr, ex, ey + ry * 0.35, rx * 0.8, kPi * 1.15, kPi * 1.85);
    stroke(cr, palette::ink, s * 0.045);
    return;
  }
  ellipse(cr, ex, ey, rx, ry);
  fillOutlined(cr, palette::white, s * 0.03, palette::ink);
  // The pupil stays inside the white: at lookX = 1 its edge reaches 0.35 + 0.58 = 0.93 of rx.
  const double px = ex + pose.lookX * rx * 0.35;
  const double py = ey + pose.lookY * ry * 0.3 + ry * 0.1;
  circle(cr, px, py, rx * 0.58);
  fill(cr, palette::ink);
  circle(cr, px - rx * 0.2, py - rx * 0.22, rx * 0.2);
  fill(cr, palette::white);
  if (pose.blink <= 0) return;
  // The lid comes down from the top in the body's colour.
  cairo_save(cr);
  ellipse(cr, ex, ey, rx, ry);
  cairo_clip(cr);
  // The lid's height follows blink, so 0.5 covers the upper half of the eye. The cap keeps larger
  // values from going past the bottom.
  cairo_rectangle(cr, ex - rx, ey - ry, 2 * rx, 2 * ry * std::min(pose.blink, 1.0));
  fill(cr, c.body);
  cairo_restore(cr);
  // The lid has painted over the inner half of the rim, so the rim is drawn again.
  ellipse(cr, ex, ey, rx, ry);
  stroke(cr, palette::ink, s * 0.03);
  if (pose.blink >= 1) {
    cairo_move_to(cr, ex - rx * 0.8, ey + ry * 0.2);
    cairo_curve_to(cr, ex - rx * 0.3, ey + ry * 0.6, ex + rx * 0.3, ey + ry * 0.6, ex + rx * 0.8, ey + ry * 0.2);
    stroke(cr, palette::ink, s * 0.035);
  }
}

void mouth(cairo_t* cr, double mx, double my, double s, const Pose& pose) {
  const double w = s * (pose.content ? 0.22 : 0.18);
  // Below this opening the mouth is a single curved line, as a filled shape would be too thin to
  // read.
  if (pose.mouth < 0.08) {
    cairo_move_to(cr, mx - w / 2, my);
    cairo_curve_to(cr, mx - w / 4, my + s * 0.07, mx + w / 4, my + s * 0.07, mx + w / 2, my);
    stroke(cr, palette::ink, s * 0.04);
    return;
  }
  // The mouth grows in both directions: fully open and not content, it is s * 0.2 for h and 0.18 *
  // 1.3 = 0.234 of s wide.
  const double open = std::min(pose.mouth, 1.0);
  const double h = s * (0.04 + 0.16 * open);
  const double mw = w * (0.8 + 0.5 * open);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, mx - mw / 2, my - h * 0.15);
  cairo_curve_to(cr, mx - mw / 2, my + h, mx + mw / 2, my + h, mx + mw / 2, my - h * 0.15);
  cairo_curve_to(cr, mx + mw / 4, my - h * 0.3, mx - mw / 4, my - h * 0.3, mx - mw / 2, my - h * 0.15);
  cairo_close_path(cr);
  fillOutlined(cr, hex(0x7a1f36), s * 0.035, palette::ink);
  cairo_save(cr);
  // Same lower curve as the mouth, closed straight across, to serve as a clip. The tongue's
  // ellipse reaches below the lip and would otherwise hang out over the chin.
  cairo_move_to(cr, mx - mw / 2, my - h * 0.15);
  cairo_curve_to(cr, mx - mw / 2, my + h, mx + mw / 2, my + h, mx + mw / 2, my - h * 0.15);
  cairo_close_path(cr);
  cairo_clip(cr);
  ellipse(cr, mx, my + h * 0.75, mw * 0.3, h * 0.4);
  fill(cr, palette::pink);
  cairo_restore(cr);
}

}  // namespace

void drawCreature(cairo_t* cr, Species species, double cx, double cy, double size, const Pose& pose) {
  const Colors c = colorsOf(species);
  const double s = size;
  // Stretching up narrows the body and squashing widens it, as if its volume were kept. At bob = 1
  // without cheeks, rx is about 0.349 of s and ry 0.364.
  const double rx = s * 0.36 * (1 - 0.03 * pose.bob) * (1 + 0.05 * pose.cheeks);
  const double ry = s * 0.35 * (1 + 0.04 * pose.bob);
  // The body rises as it stretches, while the shadow and feet below are placed from cy and stay on
  // the ground.
  const double bodyY = cy + s * 0.1 - s * 0.03 * pose.bob;
  const double top = bodyY - ry;

  // Shadow on the ground, then feet, then the body over them.
  ellipse(cr, cx, cy + s * 0.45, s * 0.3, s * 0.04);
  fill(cr, palette::ink, 0.18);
  for (int side : {-1, 1}) {
    ellipse(cr, cx + side * s * 0.16, cy + s * 0.42, s * 0.11, s * 0.06);
    fillOutlined(cr, darker(c.body, 0.2), s * 0.03, palette::ink);
  }
  // Wings and antennae come before the body so that it covers where they join.
  if (species == Species::buzzer) wings(cr, cx, bodyY, s, pose.bob);
  antennae(cr, c, cx, top + s * 0.04, s, pose.lookX * s * 0.02);
  body(cr, species, c, cx, bodyY, rx, ry, s);

  const double eyeY = bodyY - ry * 0.28;
  for (int side : {-1, 1}) eye(cr, c, cx + side * s * 0.135, eyeY, s, pose);
  if (species == Species::buzzer && !pose.content) {
    // Cheeky brows: what tells the decoy apart at a glance.
    for (int side : {-1, 1}) {
      cairo_move_to(cr, cx + side * s * 0.06, eyeY - s * 0.15);
      // The last term is not mirrored, so the left brow's outer end sits 0.21 of s above the eye
      // line and the right one's 0.17, for a lopsided look.
      cairo_line_to(cr, cx + side * s * 0.2, eyeY - s * 0.19 + side * s * 0.02);
      stroke(cr, palette::ink, s * 0.04);
    }
  }
  const double cheekAlpha = pose.content ? 0.75 : 0.45;
  for (int side : {-1, 1}) {
    ellipse(cr, cx + side * s * (0.22 + 0.03 * pose.cheeks), bodyY + ry * 0.12, s * (0.06 + 0.03 * pose.cheeks),
            s * (0.035 + 0.02 * pose.cheeks));
    fill(cr, palette::pink, cheekAlpha);
  }
  mouth(cr, cx, bodyY + ry * 0.22, s, pose);

  // The default of -1 skips the heart. From 0 to 1 it climbs a fifth of the size and fades from
  // full to 0.3 alpha.
  if (pose.heart >= 0) {
    const double rise = pose.heart;
    const double hx = cx + s * 0.36;
    const double hy = cy - s * 0.22 - rise * s * 0.2;
    heart(cr, hx, hy, s * 0.14);
    setColor(cr, palette::red, 1 - rise * 0.7);
    cairo_fill_preserve(cr);
    stroke(cr, palette::ink, s * 0.02, 1 - rise * 0.7);
  }
}

Pose creaturePose(int index) {
  // Index 42 gives run 1, frame 17. The value t stops at 24/25, so a looping run does not show its
  // first pose twice.
  const int run = index / kRun;
  const int i = index % kRun;
  const double t = static_cast<double>(i) / kRun;
  Pose pose;
  if (run == 0) {
    // Waiting: breathes, looks about and blinks once each loop.
    pose.bob = std::sin(2 * kPi * t);
    pose.lookX = std::sin(2 * kPi * t + 0.5) * 0.8;
    pose.lookY = std::cos(2 * kPi * t) * 0.3;
    constexpr double kBlink[] = {0.5, 1, 1, 0.5};
    // Frames 16 to 19 hold the blink; outside them the default leaves the eyes open.
    if (i >= 16 && i < 20) pose.blink = kBlink[i - 16];
    return pose;
  }
  if (run == 1) {
    // Eating: opens wide for the food, then chews with full cheeks; the last frame is held.
    if (i < 6) {
      // Opens from 0.2 by 0.18 a frame: 0.92 at frame 4, then capped at 1 on frame 5.
      pose.mouth = std::min(1.0, 0.2 + i * 0.18);
      pose.bob = i * 0.15;
      pose.lookY = -0.6;
      return pose;
    }
    pose.cheeks = i < 22 ? 1 : 0.6;
    // Two frames open, two shut, until frame 22, when the mouth stays closed. The bob below
    // switches on the same beat, so the body squashes as the mouth opens.
    pose.mouth = (i < 22 && (i / 2) % 2 == 0) ? 0.45 : 0;
    pose.blink = 0.45;
    pose.bob = (i % 4 < 2) ? -0.6 : 0.3;
    return pose;
  }
  // After the meal: eyes shut in delight, a gentle bounce and a rising heart.
  pose.content = true;
  // The extra factor of 2 fits two whole bounces into the run.
  pose.bob = std::sin(2 * kPi * t * 2) * 0.8;
  pose.heart = t;
  return pose;
}

}  // namespace artgen
