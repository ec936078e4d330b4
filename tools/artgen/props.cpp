/*
 * Paints the still props: two wall tiles, a crate, a rock, a tree trunk, the aiming ring and the
 * switch's mask. addProps() files each painter under an image name, and render() later calls it
 * with a cairo context and the canvas size in content units. The painters keep no state between
 * calls. Within a painter, order is depth: what is painted later covers what came before.
 */
#include <cmath>
#include <numbers>

#include "tools/artgen/gallery.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Draws `draw` at x and one tile width either side, so shapes cut by an edge come back on the other.
template <class F>
void wrapped(cairo_t* cr, double w, F&& draw) {
  // The overhang at one edge is completed at the opposite edge by the copy moved one width. The
  // three copies must be identical, so `draw` must not take random numbers itself; both callers
  // pick theirs before the call.
  for (double shift : {-w, 0.0, w}) {
    cairo_save(cr);
    cairo_translate(cr, shift, 0);
    draw();
    cairo_restore(cr);
  }
}

void stone(cairo_t* cr, double x, double y, double w, double h, double r, Rgb color) {
  roundedRect(cr, x, y, w, h, r);
  setVerticalGradient(cr, y, lighter(color, 0.15), y + h, darker(color, 0.12));
  cairo_fill(cr);
  roundedRect(cr, x + w * 0.12, y + 2, w * 0.5, 3, 1.5);
  fill(cr, palette::white, 0.3);
}

// Green bricks in a running bond; the mortar is the green walls' outline colour.
void greenBricks(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fill(cr, palette::wallGreen);
  // An even number of rows keeps the bond going when tiles are stacked: the last row is shifted,
  // the next tile's first is not.
  constexpr int kRows = 4;
  constexpr int kPerRow = 2;
  const double rowH = h / kRows;
  const double brickW = w / kPerRow;
  Random random(0xb51c);
  for (int row = 0; row < kRows; ++row) {
    for (int i = 0; i < kPerRow; ++i) {
      const Rgb color = mix(palette::grass, palette::leafDark, random.range(0.0, 0.45));
      // Odd rows move by half a brick. With w = 100, row 1 has bricks at 25 and 75; the second
      // runs to 125, and its copy from -25 to 25 fills the gap on the left.
      const double x = i * brickW + (row % 2) * brickW / 2;
      wrapped(cr, w, [&] { stone(cr, x + 2, row * rowH + 2, brickW - 4, rowH - 4, 4, color); });
    }
  }
}

// Grey cobbles of uneven size; the mortar is the grey walls' outline colour.
void greyStones(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fill(cr, palette::wallGrey);
  constexpr int kRows = 4;
  constexpr int kPerRow = 3;
  const double rowH = h / kRows;
  const double cellW = w / kPerRow;
  Random random(0x57035);
  for (int row = 0; row < kRows; ++row) {
    const double shift = (row % 2) * cellW / 2;
    for (int i = 0; i < kPerRow; ++i) {
      const Rgb color = mix(palette::rockLight, palette::rock, random.range(0.0, 1.0));
      // Each inset has its own statement, which fixes the order in which random numbers are used;
      // C++ leaves that order open within one argument list.
      const double insetL = random.range(2, 5);
      const double insetR = random.range(2, 5);
      const double insetT = random.range(2, 4);
      const double insetB = random.range(2, 4);
      const double x = i * cellW + shift;
      wrapped(cr, w, [&] {
        stone(cr, x + insetL, row * rowH + insetT, cellW - insetL - insetR, rowH - insetT - insetB, 9, color);
      });
    }
  }
}

// A wooden crate: a frame of planks with a brace across.
void crate(cairo_t* cr, double w, double h) {
  const double edge = w * 0.17;
  cairo_rectangle(cr, 0, 0, w, h);
  fill(cr, palette::wood);
  for (double y = edge; y < h - edge; y += (h - 2 * edge) / 3) {
    cairo_move_to(cr, edge, y);
    cairo_line_to(cr, w - edge, y);
  }
  stroke(cr, palette::woodDark, 1.5);
  polygon(cr, {{edge, h - edge - 6}, {w - edge - 6, edge}, {w - edge, edge + 6}, {edge + 6, h - edge}});
  fillOutlined(cr, lighter(palette::wood, 0.15), 1.5, palette::woodDark);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_rectangle(cr, edge, edge, w - 2 * edge, h - 2 * edge);
  // Both rectangles run the same way round, so the default winding rule would fill the middle too
  // and hide planks and brace. The rule outlives the fill, hence the reset afterwards.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillOutlined(cr, lighter(palette::wood, 0.22), 1.5, palette::woodDark);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (double x : {edge / 2, w - edge / 2}) {
    for (double y : {edge / 2, h - edge / 2}) {
      circle(cr, x, y, w * 0.035);
      fill(cr, palette::ink, 0.8);
    }
  }
  cairo_rectangle(cr, 0.75, 0.75, w - 1.5, h - 1.5);
  stroke(cr, palette::woodDark, 1.5);
}

void rock(cairo_t* cr, double w, double h) {
  const auto outline = [&] {
    cairo_move_to(cr, 4, h - 3);
    cairo_curve_to(cr, 0, h * 0.55, w * 0.12, h * 0.2, w * 0.35, h * 0.14);
    cairo_curve_to(cr, w * 0.5, 2, w * 0.75, 3, w * 0.86, h * 0.3);
    cairo_curve_to(cr, w - 1, h * 0.5, w - 2, h * 0.8, w - 5, h - 3);
    cairo_close_path(cr);
  };
  outline();
  setVerticalGradient(cr, 0, palette::rockLight, h, palette::rockDark);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 2.5);
  cairo_save(cr);
  outline();
  // The grass cap reaches up to -0.08 h and would stick out above the rock without this clip.
  cairo_clip(cr);
  ellipse(cr, w * 0.55, h * 0.08, w * 0.3, h * 0.16);
  fill(cr, palette::grass);
  ellipse(cr, w * 0.3, h * 0.35, w * 0.12, h * 0.08);
  fill(cr, palette::white, 0.45);
  cairo_move_to(cr, w * 0.62, h * 0.45);
  cairo_line_to(cr, w * 0.7, h * 0.62);
  cairo_line_to(cr, w * 0.66, h * 0.8);
  stroke(cr, palette::rockDark, 1.8);
  cairo_restore(cr);
}

// The left-hand tree's trunk; its crown is a sprite drawn over the top of it.
void trunk(cairo_t* cr, double w, double h) {
  // The crown end has fixed y values down to 70, while the foot is measured up from h, so only the
  // stretch between them grows with the canvas. h has to be well over 130, or the two ends cross.
  const double cx = w / 2;
  cairo_move_to(cr, cx - 40, h - 2);
  cairo_curve_to(cr, cx - 22, h - 10, cx - 16, h - 30, cx - 14, h - 60);
  cairo_line_to(cr, cx - 12, 70);
  cairo_curve_to(cr, cx - 30, 50, cx - 50, 35, cx - 58, 18);
  cairo_line_to(cr, cx - 46, 12);
  cairo_curve_to(cr, cx - 36, 30, cx - 20, 42, cx - 8, 52);
  cairo_line_to(cr, cx - 4, 6);
  cairo_line_to(cr, cx + 8, 6);
  cairo_line_to(cr, cx + 8, 48);
  cairo_curve_to(cr, cx + 22, 36, cx + 38, 26, cx + 50, 14);
  cairo_line_to(cr, cx + 60, 22);
  cairo_curve_to(cr, cx + 46, 38, cx + 28, 54, cx + 13, 70);
  cairo_line_to(cr, cx + 15, h - 60);
  cairo_curve_to(cr, cx + 17, h - 30, cx + 24, h - 10, cx + 42, h - 2);
  cairo_close_path(cr);
  setVerticalGradient(cr, 0, palette::bark, h, palette::barkDark);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  for (double dx : {-6.0, 3.0}) {
    cairo_move_to(cr, cx + dx, h - 20);
    cairo_curve_to(cr, cx + dx - 2, h - 50, cx + dx + 2, h - 80, cx + dx, 80);
  }
  stroke(cr, palette::barkDark, 2);
  ellipse(cr, cx + 1, h - 70, 5, 7);
  fill(cr, palette::barkDark);
}

// The aiming ring: a dashed band with arrows pointing out, open in the middle for the food.
void target(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  const double cy = h / 2;
  const double r = w * 0.38;
  circle(cr, cx, cy, r);
  stroke(cr, palette::ink, 16);
  circle(cr, cx, cy, r);
  stroke(cr, palette::white, 10);
  constexpr int kDashes = 12;
  for (int i = 0; i < kDashes; i += 2) {
    // Without a new sub-path, cairo_arc() would join each dash to the one before with a straight
    // line. Each dash spans 30 degrees, with 30 degrees of white after it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 2 * kPi * i / kDashes, 2 * kPi * (i + 1) / kDashes);
  }
  stroke(cr, palette::orange, 10);
  for (int i = 0; i < 4; ++i) {
    const double a = kPi / 2 * i;
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    // (px, py) is (ux, uy) turned a quarter, and spreads the arrow's base. For i = 0 the base
    // corners are 12 above and below (cx + r + 12, cy), and the tip is at (cx + r + 30, cy).
    const double px = -uy;
    const double py = ux;
    const double base = r + 12;
    const double tip = r + 30;
    polygon(cr, {{cx + ux * base + px * 12, cy + uy * base + py * 12},
                 {cx + ux * tip, cy + uy * tip},
                 {cx + ux * base - px * 12, cy + uy * base - py * 12}});
    fillOutlined(cr, palette::white, 3, palette::ink);
  }
  circle(cr, cx, cy, r * 0.7);
  const double dash[] = {4, 8};
  cairo_set_dash(cr, dash, 2, 0);
  stroke(cr, palette::white, 3, 0.7);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// White where the switch's strip shows through, black where it is hidden.
void switchMask(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  fill(cr, {0, 0, 0});
  roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  fill(cr, palette::white);
}

}  // namespace

// Each key has to equal the asset's file name exactly, since render() looks painters up by it and
// throws when there is none.
void addProps(Gallery& g) {
  g.emplace("wall.png", greenBricks);
  g.emplace("wall2.png", greyStones);
  g.emplace("square.png", crate);
  g.emplace("piedra.png", rock);
  g.emplace("arbolizq.png", trunk);
  g.emplace("target.png", target);
  g.emplace("switch_mask.png", switchMask);
}

}  // namespace artgen
