#include "tools/artgen/card.hpp"
#include "tools/artgen/creature.hpp"
#include "tools/artgen/food.hpp"
#include "tools/artgen/gallery.hpp"
#include "tools/artgen/icons.hpp"
#include "tools/artgen/panel_fields.hpp"

// The screens' panels. Their wells and words sit where the screens place buttons and numbers over them.
namespace artgen {

namespace {

Text label(std::string_view words, double x, double y, double size, Align align = Align::center) {
  return {.content = words, .x = x, .y = y, .size = size, .fill = palette::ink, .align = align};
}

void menuPanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  card::ribbon(cr, w / 2, 42, 230, 54, palette::purple, "Glomble");
  Pose waiting;
  waiting.lookX = 0.8;
  drawCreature(cr, Species::morp, 128, h - 62, 82, waiting);
  cairo_save(cr);
  cairo_translate(cr, 205, h - 92);
  drawFood(cr, Food::hot, 0, 0, 40, 40, 0.3);
  cairo_restore(cr);
}

void settingsPanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  card::ribbon(cr, w / 2, 42, 220, 54, palette::blue, "Settings");
  card::well(cr, 40, 86, w - 80, 92);
  card::well(cr, 40, 189, w - 80, 92);
}

void pausedPanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  text(cr, {.content = "Paused", .x = w / 2, .y = 32, .size = 30, .fill = palette::white, .outline = 3,
            .outlineColor = palette::ink});
}

void finalPanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  card::ribbon(cr, w / 2, 42, 300, 56, palette::gold, "You did it!");
  text(cr, label("All 20 levels complete!", w / 2, 100, 22));
  icons::starShape(cr, 160, 152, 40);
  icons::starShape(cr, w / 2, 146, 54);
  icons::starShape(cr, 300, 152, 40);
  struct Row {
    std::string_view word;
    finalFields::Field field;
  };
  for (const auto& [word, field] : {Row{"Credits", finalFields::kCredits}, Row{"Attempts", finalFields::kAttempts}}) {
    text(cr, label(word, field.left - 8, (field.top + field.bottom) / 2, 20, Align::right));
    card::well(cr, field.left, field.top, field.right - field.left, field.bottom - field.top);
  }
}

void winPanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  card::ribbon(cr, w / 2, 27, 250, 42, palette::green, "Level complete!");
  Random random(0xc0f3);
  constexpr Rgb kConfetti[] = {palette::red, palette::gold, palette::blue, palette::pink, palette::green};
  for (int i = 0; i < 16; ++i) {
    const double x = i % 2 == 0 ? random.range(16, 34) : random.range(w - 34, w - 16);
    const double y = random.range(70, h - 30);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, random.range(0, 3));
    roundedRect(cr, -5, -2.5, 10, 5, 1.5);
    fill(cr, kConfetti[i % 5]);
    cairo_restore(cr);
  }
}

// The results under the stars. The win screen writes the credits and the time in black and the lives in
// white, at places that drift a little with the screen's shape (the credits also stand right-aligned in a
// field of seven characters): each value gets a field wide and tall enough for all of them, the word that
// names it to its left, and the lives a dark field that also holds the row of life icons under the number.
void resultsPanel(cairo_t* cr, double w, double h) {
  roundedRect(cr, 2, 2, w - 4, h - 4, 16);
  setVerticalGradient(cr, 0, palette::white, h, hex(0xe6f4ff));
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 3);
  constexpr double kFieldLeft = 82, kFieldRight = 188, kIconX = 206;
  struct Row {
    std::string_view word;
    double top, bottom;
  };
  constexpr Row kCredits{"Credits", 26, 64}, kTime{"Time", 85, 116};
  for (const Row& row : {kCredits, kTime}) {
    card::well(cr, kFieldLeft, row.top, kFieldRight - kFieldLeft, row.bottom - row.top);
    text(cr, label(row.word, 13, (row.top + row.bottom) / 2, 17, Align::left));
  }
  icons::coinShape(cr, kIconX, (kCredits.top + kCredits.bottom) / 2, 24);
  const double clockY = (kTime.top + kTime.bottom) / 2;
  circle(cr, kIconX, clockY, 10);
  fillOutlined(cr, palette::white, 2, palette::ink);
  cairo_move_to(cr, kIconX, clockY - 6);
  cairo_line_to(cr, kIconX, clockY);
  cairo_line_to(cr, kIconX + 5, clockY + 3);
  stroke(cr, palette::ink, 2);

  constexpr double kLivesTop = 122, kLivesBottom = 193, kLivesRight = 218;
  roundedRect(cr, kFieldLeft, kLivesTop, kLivesRight - kFieldLeft, kLivesBottom - kLivesTop, 12);
  setVerticalGradient(cr, kLivesTop, lighter(palette::night, 0.15), kLivesBottom, palette::night);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 2.5);
  const double livesY = (kLivesTop + kLivesBottom) / 2;
  icons::heartShape(cr, 26, livesY - 13, 22);
  text(cr, label("Lives", 13, livesY + 12, 17, Align::left));
}

// The lose screen: the balance at the top, the two paid offers with their prices beside their
// buttons, and the two free offers above theirs.
void losePanel(cairo_t* cr, double w, double h) {
  card::panel(cr, w, h);
  card::ribbon(cr, w / 2, 40, 300, 56, palette::red, "Out of lives!");
  // The balance is centred a little right of the panel's middle and stands higher or lower with the screen's
  // shape; the coin beside its field balances the pair on the panel.
  constexpr double kFieldLeft = 186, kFieldRight = 308, kFieldTop = 92, kFieldBottom = 136;
  text(cr, label("Your credits", (kFieldLeft + kFieldRight) / 2, 82, 15));
  card::well(cr, kFieldLeft, kFieldTop, kFieldRight - kFieldLeft, kFieldBottom - kFieldTop);
  icons::coinShape(cr, kFieldLeft - 26, (kFieldTop + kFieldBottom) / 2, 34);
  struct Offer {
    std::string_view what, price;
    double y;
  };
  for (const Offer& offer : {Offer{"Skip this level", "50000", 197}, Offer{"5 more lives", "100000", 280}}) {
    text(cr, label(offer.what, 34, offer.y - 12, 18, Align::left));
    icons::coinShape(cr, 44, offer.y + 14, 18);
    text(cr, label(offer.price, 58, offer.y + 14, 16, Align::left));
  }
  cairo_move_to(cr, 40, 320);
  cairo_line_to(cr, w - 40, 320);
  stroke(cr, palette::creamShade, 2.5);
  text(cr, label("Rate us: +50000 credits", w / 2, 350, 16));
  text(cr, label("Watch a video: +50000 credits", w / 2, 438, 16));
}

}  // namespace

void addPanels(Gallery& g) {
  g.emplace("menu_bg.png", menuPanel);
  g.emplace("settings_bg.png", settingsPanel);
  g.emplace("paused_bg.png", pausedPanel);
  g.emplace("win20_bg.png", finalPanel);
  g.emplace("win.png", winPanel);
  g.emplace("win_bg.png", resultsPanel);
  g.emplace("lose.png", losePanel);
}

}  // namespace artgen
