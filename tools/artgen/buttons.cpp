/*
 * Registers the pictures of the game's buttons in a gallery, one for each look a button can have.
 * addButtons pairs file stems with colours, icons and words, and addLooks turns each pair into
 * named painters that run later, when the gallery calls them with a canvas and a size. Each
 * painter draws the face first and places icon and word by the shift buttonFace returns, so they
 * move with the face.
 */
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/button_face.hpp"
#include "tools/artgen/gallery.hpp"
#include "tools/artgen/icons.hpp"
#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

using Glyph = std::function<void(cairo_t* cr, double cx, double cy, double s, Rgb color)>;

// The ending that tells a look's file from the normal one, which has none: "play.png" and
// "play_on.png".
const char* suffix(Look look) {
  switch (look) {
    case Look::pressed:
      return "_on";
    case Look::locked:
      return "_locked";
    case Look::normal:
      break;
  }
  return "";
}

// Registers "stem.png" and the given other looks of one button.
void addLooks(Gallery& g, const std::string& stem, const std::vector<Look>& looks,
              const std::function<void(cairo_t*, double, double, Look)>& paint) {
  for (Look look : looks) {
    // The painter and the look are captured by value, because this call's arguments are gone by
    // the time the picture is drawn.
    g.emplace(stem + suffix(look) + ".png", [paint, look](cairo_t* cr, double w, double h) { paint(cr, w, h, look); });
  }
}

Rgb inkOf(Look look) { return look == Look::locked ? faded(palette::white) : palette::white; }

// The round icon buttons of the levels and screens.
void iconButton(cairo_t* cr, double w, double h, Rgb base, const Glyph& glyph, Look look) {
  const double depth = 3;
  // The outline is as much shorter as the rim is deep, so both ends of its travel fit. For a
  // height of 100 and a depth of 3 the raised face spans 2 to 95 and the rim or pressed face 5 to
  // 98. The 2 units left at the edge hold the outline's outer half.
  const FaceShape shape = [w, h, depth](cairo_t* c, double dy) {
    roundedRect(c, 2, 2 + depth / 2 + dy, w - 4, h - 4 - depth, (w - 4) / 2);
  };
  const double dy = buttonFace(cr, shape, base, look, depth);
  glyph(cr, w / 2, h / 2 + dy, w * 0.44, inkOf(look));
}

// The wide word buttons of the main menu.
void wordButton(cairo_t* cr, double w, double h, Rgb base, const Glyph& glyph, std::string_view word, Look look) {
  const double depth = 5;
  const FaceShape shape = [w, h, depth](cairo_t* c, double dy) {
    roundedRect(c, 2, 2 + depth / 2 + dy, w - 4, h - 4 - depth, (h - 4 - depth) / 2);
  };
  const double dy = buttonFace(cr, shape, base, look, depth);
  const double cy = h / 2 + dy;
  // For a button 300 by 100 the icon is centred at 62. The word is centred at 180 and may be 160
  // wide, so it keeps between 100 and 260, clear of the icon and the round end.
  glyph(cr, h * 0.62, cy, h * 0.5, inkOf(look));
  text(cr, {.content = word, .x = w / 2 + h * 0.3, .y = cy, .size = h * 0.45, .fill = inkOf(look),
            .outline = 2.2, .outlineColor = palette::ink, .maxWidth = w - h * 1.4});
}

// The lose screen's offers; locked, a padlock takes the place of the icon.
void offerButton(cairo_t* cr, double w, double h, Rgb base, const Glyph& glyph, std::string_view word, Look look) {
  // Here the depth and the word's outline grow with the height, unlike the fixed ones of the menu
  // buttons.
  const double depth = h * 0.1;
  const FaceShape shape = [w, h, depth](cairo_t* c, double dy) {
    roundedRect(c, 1.5, 1.5 + depth / 2 + dy, w - 3, h - 3 - depth, h * 0.28);
  };
  const double dy = buttonFace(cr, shape, base, look, depth);
  const double cy = h / 2 + dy;
  if (look == Look::locked) {
    icons::padlock(cr, h * 0.45, cy, h * 0.6);
  } else {
    glyph(cr, h * 0.45, cy, h * 0.5, palette::white);
  }
  // At 250 by 100 the word has 155 units around 162.5, from 85 to 240, which leaves the left for
  // the icon or the padlock.
  text(cr, {.content = word, .x = (w + h * 0.75) / 2, .y = cy, .size = h * 0.4, .fill = inkOf(look),
            .outline = h * 0.05, .outlineColor = palette::ink, .maxWidth = w - h * 0.95});
}

// The small offers (rate, watch): the word alone, as large as the button holds; locked, a padlock before it.
void smallOfferButton(cairo_t* cr, double w, double h, Rgb base, std::string_view word, Look look) {
  const double depth = h * 0.12;
  const FaceShape shape = [w, h, depth](cairo_t* c, double dy) {
    roundedRect(c, 1.5, 1.5 + depth / 2 + dy, w - 3, h - 3 - depth, (h - 3 - depth) / 2);
  };
  const double dy = buttonFace(cr, shape, base, look, depth);
  // The word sits a little above the middle of the face. At a height of 50 the depth is 6, so a
  // raised face gives 25 - 3 - 1.5 = 20.5.
  const double cy = h / 2 + dy - depth / 4;
  // The left end of the word's room. At 150 by 50 it is 17.5, so the word has 115 units around 75.
  // The padlock moves it to 45, which leaves 87.5 units around 88.75.
  double left = h * 0.35;
  if (look == Look::locked) {
    icons::padlock(cr, h * 0.55, cy, h * 0.55);
    left = h * 0.9;
  }
  text(cr, {.content = word, .x = (left + w - h * 0.35) / 2, .y = cy, .size = h * 0.6, .fill = inkOf(look),
            .outline = h * 0.07, .outlineColor = palette::ink, .maxWidth = w - left - h * 0.35});
}

void heartGlyph(cairo_t* cr, double cx, double cy, double s, Rgb) { icons::heartShape(cr, cx, cy, s); }

}  // namespace

void addButtons(Gallery& g) {
  const std::vector<Look> pressable{Look::normal, Look::pressed};
  // Only the offers have a locked picture; the other buttons get two files each.
  const std::vector<Look> lockable{Look::normal, Look::pressed, Look::locked};

  struct Round {
    const char* stem;
    Rgb base;
    Glyph glyph;
  };
  const Round rounds[] = {
      {"pause", palette::red, icons::pauseBars},
      {"menu", palette::blue, icons::house},
      {"play", palette::green, icons::playTriangle},
      {"reset_game", palette::orange, icons::restartArrow},
      {"find", palette::purple, icons::magnifier},
  };
  for (const Round& r : rounds) {
    // Each row is copied into its painter, since the table is gone when this function returns.
    addLooks(g, r.stem, pressable, [r](cairo_t* cr, double w, double h, Look look) {
      iconButton(cr, w, h, r.base, r.glyph, look);
    });
  }

  struct Worded {
    const char* stem;
    Rgb base;
    Glyph glyph;
    // Points to a literal, which lives as long as the program, so copying the pointer into a
    // painter is enough.
    const char* word;
  };
  const Worded words[] = {
      {"settings_btn", palette::blue, icons::gear, "Settings"},
      {"play_btn", palette::green, icons::playTriangle, "Play"},
      {"exit_btn", palette::red, icons::exitDoor, "Exit"},
  };
  for (const Worded& b : words) {
    addLooks(g, b.stem, pressable, [b](cairo_t* cr, double w, double h, Look look) {
      wordButton(cr, w, h, b.base, b.glyph, b.word, look);
    });
  }

  const Worded offers[] = {
      {"skip_level", palette::orange, icons::skipArrows, "Skip"},
      {"get_5_lives", palette::pink, heartGlyph, "+5"},
  };
  for (const Worded& b : offers) {
    addLooks(g, b.stem, lockable, [b](cairo_t* cr, double w, double h, Look look) {
      offerButton(cr, w, h, b.base, b.glyph, b.word, look);
    });
  }
  struct Small {
    const char* stem;
    Rgb base;
    const char* word;
  };
  for (const Small& b : {Small{"rate_us", palette::teal, "Rate"}, Small{"watch", palette::purple, "Watch"}}) {
    addLooks(g, b.stem, lockable, [b](cairo_t* cr, double w, double h, Look look) {
      smallOfferButton(cr, w, h, b.base, b.word, look);
    });
  }
}

}  // namespace artgen
