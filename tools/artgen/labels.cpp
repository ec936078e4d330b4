#include <algorithm>
#include <string>

#include "shell/level_count.hpp"
#include "tools/artgen/card.hpp"
#include "tools/artgen/gallery.hpp"
#include "tools/artgen/icons.hpp"

// Words and small counters: level labels, lives, volume, the stars of a win, messages.
namespace artgen {

namespace {

// The plate is inset by 2 so that its rim, 3 wide and centred on the edge, still ends 0.5 inside
// the image. The nails reach 15 units in from each side (12 plus radius 3), and the limit of w -
// 36 leaves centred words 18 units on each side, so the two do not touch.
void levelLabel(cairo_t* cr, double w, double h, int level) {
  roundedRect(cr, 2, 2, w - 4, h - 4, 12);
  setVerticalGradient(cr, 0, lighter(palette::wood, 0.2), h, palette::wood);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  for (double x : {12.0, w - 12}) {
    circle(cr, x, h / 2, 3);
    fill(cr, palette::woodDark);
  }
  const std::string words = "Level " + std::to_string(level);
  text(cr, {.content = words, .x = w / 2, .y = h / 2, .size = 22, .fill = palette::cream, .outline = 2.5,
            .outlineColor = palette::ink, .maxWidth = w - 36});
}

// The level writes the number of lives a little left of the image's middle (centred, or starting there in
// level 1), so the counter is a heart and a well around that place; the rest of the image stays clear.
void livesCounter(cairo_t* cr, double, double h) {
  // Right edge of the pill: it starts at 2 and is kRight - 2 wide. The well runs from 38 to 86,
  // which leaves 6 units of pill beyond it. The image's width is ignored on purpose, since the
  // counter keeps to the left part.
  constexpr double kRight = 92;
  roundedRect(cr, 2, 2, kRight - 2, h - 4, (h - 4) / 2);
  setVerticalGradient(cr, 0, palette::white, h, palette::cream);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  icons::heartShape(cr, 21, h / 2, 24);
  card::well(cr, 38, 6, kRight - 44, h - 14);
}

// A frame around the volume bar, which grows from its left edge under the open window.
void volumeFrame(cairo_t* cr, double w, double h) {
  roundedRect(cr, 1.5, 1.5, 48, h - 3, 12);
  fillOutlined(cr, palette::cream, 3, palette::ink);
  icons::speaker(cr, 26, h / 2, 30, true, palette::white);
  const double windowRight = w - 10;  // the bar's full width of 140 ends here
  // Marks split the bar into fifths of 28. In an image 200 wide the window ends at 190, so they
  // stand at 78, 106, 134 and 162; the strict comparison leaves out 190, where the frame's own
  // edge runs.
  for (double x = 78; x < windowRight; x += 28) {
    cairo_move_to(cr, x, 10);
    cairo_line_to(cr, x, h - 10);
  }
  stroke(cr, palette::white, 2, 0.5);
  // The window is stroked but not filled, so the bar underneath stays visible. It starts at 50,
  // just right of the speaker's box, which ends at 49.5.
  roundedRect(cr, 50, 2, windowRight - 50, h - 4, 10);
  stroke(cr, palette::ink, 3);
}

// The heart is a little smaller than the image to leave room for the rim. The rim is a tenth of
// the width but at least 1.2, so a 10-wide icon gets 1.2 and a 20-wide one gets 2.
void lifeIcon(cairo_t* cr, double w, double h, Rgb body, Rgb rim) {
  heart(cr, w / 2, h / 2 + 0.5, w - 2.5);
  setColor(cr, body);
  cairo_fill_preserve(cr);
  stroke(cr, rim, std::max(1.2, w * 0.1));
}

void words(cairo_t* cr, double w, double h, std::string_view content) {
  text(cr, {.content = content, .x = w / 2, .y = h / 2, .size = h * 0.8, .fill = palette::ink, .maxWidth = w - 2});
}

// The first `lit` stars from the left are gold and the rest faded: 2 lights the left and middle
// ones, 0 none, 3 all. The places are fixed, symmetric about x = 116, with the middle star larger
// and 8 units higher.
void stars(cairo_t* cr, int lit) {
  struct Place {
    double x, y, size;
  };
  constexpr Place kPlaces[] = {{44, 40, 50}, {116, 32, 62}, {188, 40, 50}};
  for (int i = 0; i < 3; ++i) {
    const Place& p = kPlaces[i];
    icons::starShape(cr, p.x, p.y, p.size, i < lit ? palette::gold : faded(palette::creamShade));
  }
}

void bonus(cairo_t* cr, double w, double h) { card::ribbon(cr, w / 2, h / 2 - 2, 180, 50, palette::gold, "BONUS \u00d72"); }

// A corner radius of half the plate's height turns its ends into half circles.
void levelInfo(cairo_t* cr, double w, double h) {
  roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  setVerticalGradient(cr, 0, lighter(palette::blue, 0.2), h, palette::blue);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  text(cr, {.content = "Feed both morps in one shot!", .x = w / 2, .y = h / 2, .size = 20, .fill = palette::white,
            .outline = 2, .outlineColor = palette::ink, .maxWidth = w - 30});
}

// The ribbon comes first so that the hearts lie on top wherever they overlap it.
void fiveLives(cairo_t* cr, double w, double h) {
  card::ribbon(cr, w / 2, h / 2 - 4, 280, 60, palette::pink, "+5 lives!");
  icons::heartShape(cr, 34, h / 2 + 4, 32);
  icons::heartShape(cr, w - 34, h / 2 + 4, 32);
}

// `icon` is any callable taking the context and a centre, so each caller chooses the shape, size
// and colour while the layout stays here. The heights 38, 86 and 116 are fixed; only the width
// adapts.
template <class Icon>
void thanks(cairo_t* cr, double w, double h, std::string_view words, Icon&& icon) {
  card::panel(cr, w, h);
  icon(cr, w / 2, 38);
  text(cr, {.content = words, .x = w / 2, .y = 86, .size = 19, .fill = palette::ink, .maxWidth = w - 30});
  text(cr, {.content = "+50000 credits", .x = w / 2, .y = 116, .size = 20, .fill = palette::gold, .outline = 2.5,
            .outlineColor = palette::ink});
}

}  // namespace

void addLabels(Gallery& g) {
  for (int level = 1; level <= shell::kLevelCount; ++level) {
    g.emplace("levels/level" + std::to_string(level) + ".png",
              [level](cairo_t* cr, double w, double h) { levelLabel(cr, w, h, level); });
  }
  for (int lit = 0; lit <= 3; ++lit) {
    g.emplace(std::to_string(lit) + "_stars.png", [lit](cairo_t* cr, double, double) { stars(cr, lit); });
  }
  g.emplace("lives_counter.png", livesCounter);
  g.emplace("volume.png", volumeFrame);
  g.emplace("sound_switch_text.png", [](cairo_t* cr, double w, double h) { words(cr, w, h, "Sound effects"); });
  g.emplace("music_switch_text.png", [](cairo_t* cr, double w, double h) { words(cr, w, h, "Music"); });
  // Small, on the dark field of the win screen's lives: a light rim makes them read.
  g.emplace("life_on.png", [](cairo_t* cr, double w, double h) { lifeIcon(cr, w, h, palette::red, palette::white); });
  g.emplace("life_off.png", [](cairo_t* cr, double w, double h) {
    lifeIcon(cr, w, h, darker(palette::creamShade, 0.45), lighter(palette::night, 0.45));
  });
  g.emplace("bonus.png", bonus);
  g.emplace("levelInfo.png", levelInfo);
  g.emplace("5lives.png", fiveLives);
  g.emplace("rateus_msg.png", [](cairo_t* cr, double w, double h) {
    thanks(cr, w, h, "Thanks for rating!", [](cairo_t* c, double x, double y) { icons::starShape(c, x, y, 46); });
  });
  g.emplace("watch_msg.png", [](cairo_t* cr, double w, double h) {
    thanks(cr, w, h, "Thanks for watching!", [](cairo_t* c, double x, double y) {
      icons::videoCamera(c, x, y, 44, palette::purple);
    });
  });
}

}  // namespace artgen
