/*
 * Paints the wide scenery: the level background, the twilight sky, the splash screen and the strip
 * of ground. Each painter works from back to front, so the order of its calls is the depth of the
 * picture. A ground line is a function from x to y; the same one goes to the band that fills it
 * and to any flowers and tufts on it, so plants follow when a curve changes. y grows downward, so
 * a smaller value is higher.
 */
#include <cmath>
#include <numbers>

#include "tools/artgen/creature.hpp"
#include "tools/artgen/food.hpp"
#include "tools/artgen/gallery.hpp"
#include "tools/artgen/landscape.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

using landscape::hill;

constexpr double kPi = std::numbers::pi;

// The level frame's fixed scenery stands on these: the right-hand tree at x 1026, the left-hand
// tree and waterfall at x 195, the right-hand waterfall at x 1282.
double meadowTop(double x) {
  // The sine term adds up to 12 either way and repeats about every 565 units.
  return 722 - 72 * hill(x, 1020, 240) - 38 * hill(x, 600, 200) + 12 * std::sin(x / 90);
}
double farHillsTop(double x) { return 560 - 70 * hill(x, 820, 260) - 50 * hill(x, 330, 220) + 14 * std::sin(x / 70); }

void cliff(cairo_t* cr, std::initializer_list<std::pair<double, double>> outline, double strataFrom, double strataTo,
           double x0, double x1) {
  polygon(cr, outline);
  setVerticalGradient(cr, strataFrom, palette::rock, strataTo, palette::rockDark);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The seed takes in x0, so the two cliffs get different strata. x0 must stay above -1, as a
  // lower value has no defined conversion to an unsigned type.
  Random random(0xc1ff + static_cast<std::uint32_t>(x0));
  // The lines span x0 to x1 and the clip cuts them to the uneven outline. For strata from 90 to
  // 740 the first line is near 130, and steps of 45 to 80 give between 8 and 14 lines.
  for (double y = strataFrom + 40; y < strataTo; y += random.range(45, 80)) {
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, (2 * x0 + x1) / 3, y + random.range(-12, 12), (x0 + 2 * x1) / 3, y + random.range(-12, 12), x1,
                   y + random.range(-8, 8));
  }
  stroke(cr, palette::rockDark, 3, 0.8);
  cairo_restore(cr);
  stroke(cr, palette::ink, 4);
}

void pool(cairo_t* cr, double x0, double x1, double y) {
  ellipse(cr, (x0 + x1) / 2, y, (x1 - x0) / 2, 24);
  setVerticalGradient(cr, y - 24, palette::water, y + 24, palette::waterDeep);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  ellipse(cr, (x0 + x1) / 2, y - 8, (x1 - x0) * 0.3, 5);
  fill(cr, palette::white, 0.5);
}

void levelBackground(cairo_t* cr, double w, double h) {
  landscape::sky(cr, w, 760, palette::skyTop, palette::skyLow);
  landscape::sun(cr, 1080, 120, 52);
  landscape::cloud(cr, 250, 150, 1.0);
  landscape::cloud(cr, 760, 80, 0.75);
  landscape::cloud(cr, 1150, 250, 0.65);
  landscape::cloud(cr, 620, 300, 0.5);
  landscape::band(cr, w, h, farHillsTop, mix(palette::leaf, palette::skyLow, 0.55),
                  mix(palette::leaf, palette::skyLow, 0.35), 0);
  // The outline starts at x = -10 so that the cliff's left edge falls outside the picture.
  cliff(cr, {{-10, 100}, {40, 88}, {180, 96}, {300, 92}, {360, 118}, {372, 420}, {392, 740}, {-10, 760}}, 90, 740, 0,
        390);
  landscape::band(cr, 380, 130, [](double x) { return 92 + 5 * std::sin(x / 30); }, palette::grass,
                  palette::grassDark, 3);
  cliff(cr, {{1196, -10}, {1435, -10}, {1435, 720}, {1180, 730}, {1172, 420}, {1200, 200}}, 0, 720, 1170, 1430);
  pool(cr, 30, 420, 725);
  pool(cr, 1170, 1440, 712);
  landscape::band(cr, w, h, meadowTop, palette::grass, palette::grassDark, 4);
  // The ground line is read at each bush's own x, and the added 14 to 18 units set the bush a
  // little below it.
  landscape::bush(cr, 470, meadowTop(470) + 14, 60);
  landscape::bush(cr, 1330, meadowTop(1330) + 18, 48);
  landscape::bush(cr, 760, meadowTop(760) + 16, 40);
  landscape::flowers(cr, 420, 1180, meadowTop, 70, 0xf10e);
  landscape::tufts(cr, w, meadowTop, palette::grassLight, 0x7af7);
}

void twilight(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  for (const auto& [at, c] : {std::pair{0.0, palette::night}, std::pair{0.55, palette::dusk},
                              std::pair{0.85, palette::glow}}) {
    cairo_pattern_add_color_stop_rgb(sky, at, c.r, c.g, c.b);
  }
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  // The context holds its own reference to the pattern until its source changes, so this drops
  // only the one taken at creation.
  cairo_pattern_destroy(sky);
  Random random(0x57a25);
  for (int i = 0; i < 140; ++i) {
    circle(cr, random.range(0, w), random.range(0, h * 0.55), random.range(0.8, 2.4));
    fill(cr, palette::white, random.range(0.4, 0.95));
  }
  // The crescent moon: a disc less a second disc beside it.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  circle(cr, 1276, 152, 50);
  // Under the even-odd rule, the canvas rectangle and the disc together clip to everything but the
  // disc. The second disc, of radius 56, has its centre about 31.6 away, so what shows of it is a
  // crescent up to 37.6 wide at the lower left. The restore puts back both the clip and the rule.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  circle(cr, 1250, 170, 56);
  fill(cr, hex(0xfff0b8));
  cairo_restore(cr);
  landscape::band(cr, w, h, [h](double x) { return h * 0.72 - 60 * hill(x, 400, 300) + 18 * std::sin(x / 80); },
                  hex(0x5a4690), hex(0x3d3170), 0);
  landscape::band(cr, w, h, [h](double x) { return h * 0.84 - 50 * hill(x, 1150, 260) + 12 * std::sin(x / 55); },
                  hex(0x2f2a5a), hex(0x211d42), 0);
}

void splash(cairo_t* cr, double w, double h) {
  landscape::sky(cr, w, h, palette::skyTop, palette::skyLow);
  // Sun rays fanning out behind the title.
  cairo_save(cr);
  cairo_translate(cr, w / 2, 280);
  for (int i = 0; i < 18; ++i) {
    // The rotations add up, 20 degrees each. Points are transformed as they enter the path, so all
    // 18 rays can be filled in one go; each is about 8 degrees wide, leaving 12 between.
    cairo_rotate(cr, 2 * kPi / 18);
    polygon(cr, {{0, 0}, {-70, -1000}, {70, -1000}});
  }
  fill(cr, palette::white, 0.15);
  cairo_restore(cr);
  landscape::cloud(cr, 180, 140, 0.9);
  landscape::cloud(cr, 1250, 180, 0.8);
  const auto hills = [](double x) { return 700 - 60 * hill(x, 300, 260) - 40 * hill(x, 1150, 300) + 10 * std::sin(x / 60); };
  landscape::band(cr, w, h, hills, palette::grass, palette::grassDark, 4);
  landscape::tufts(cr, w, hills, palette::grassLight, 0x5b1a);
  landscape::flowers(cr, 40, w - 40, hills, 120, 0x5b1b);

  // The same title in ink alone, 6 right and 8 down, makes the shadow under the gold one.
  text(cr, {.content = "Glomble", .x = w / 2 + 6, .y = 248, .size = 170, .fill = palette::ink, .outline = 12,
            .outlineColor = palette::ink});
  text(cr, {.content = "Glomble", .x = w / 2, .y = 240, .size = 170, .fill = palette::gold, .outline = 10,
            .outlineColor = palette::ink});
  text(cr, {.content = "Feed the hungry morp!", .x = w / 2, .y = 380, .size = 44, .fill = palette::white,
            .outline = 5, .outlineColor = palette::ink});

  // The flying cookie with its dotted trail, and the morp waiting for it.
  for (int i = 0; i < 7; ++i) {
    // t stops at 6/7, because t = 1 would give (950, 520), where the cookie is. The last dot lands
    // near (857, 498), and the radii grow from 5 to 11.
    const double t = i / 7.0;
    circle(cr, 300 + t * 650, 700 - t * 180 - std::sin(t * kPi) * 110, 5 + i);
  }
  fill(cr, palette::white, 0.8);
  cairo_save(cr);
  cairo_translate(cr, 950, 520);
  cairo_scale(cr, 2.6, 2.6);
  drawFood(cr, Food::hot, -23, -23, 46, 46, 0.2);
  cairo_restore(cr);
  Pose hopeful;
  hopeful.mouth = 0.8;
  // The cookie is up and to the left of the morp, so both look values are negative.
  hopeful.lookX = -0.7;
  hopeful.lookY = -0.8;
  drawCreature(cr, Species::morp, 1130, 640, 260, hopeful);
}

// A thin strip along the visible bottom: it is drawn over the walls, and the lowest of them (level 2's block
// is a tenth of the height) must still show above it.
void ground(cairo_t* cr, double w, double h) {
  // The two waves add up to 4.5 either way at most, so the surface stays within 19.5 to 28.5 of
  // the bottom.
  const auto top = [h](double x) { return h - 24 + 3 * std::sin(x / 45) + 1.5 * std::sin(x / 17); };
  landscape::band(cr, w, h, top, palette::grass, palette::grassDark, 3);
  landscape::band(cr, w, h, [&top](double x) { return top(x) + 11 + 2 * std::sin(x / 23); }, palette::soil,
                  palette::soilDark, 2.5);
  Random random(0x9e66);
  for (int i = 0; i < 50; ++i) {
    const double x = random.range(0, w);
    // A stone's top is at least 14 below the surface and the soil begins at most 13 below it, so
    // stones lie in the soil and not in the grass.
    ellipse(cr, x, top(x) + random.range(17, 22), random.range(3, 6), random.range(2, 3));
    fillOutlined(cr, palette::rock, 1.2, palette::ink);
  }
  landscape::tufts(cr, w, top, palette::grass, 0x6e0d);
}

}  // namespace

void addScenery(Gallery& g) {
  g.emplace("background1.png", levelBackground);
  g.emplace("bg.png", twilight);
  g.emplace("splash_screen.png", splash);
  g.emplace("ground1.png", ground);
}

}  // namespace artgen
