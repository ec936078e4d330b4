#include "tools/artgen/creature.hpp"
#include "tools/artgen/gallery.hpp"
#include "tools/artgen/icons.hpp"

// The art of the screens and the multi-touch level that the live game never opens.
namespace artgen {

namespace {

// `corner` sets the shape: half the width makes the toggles round when the image is square, a
// quarter gives the corner buttons rounded squares. The rim grows with the width, 5 units at 100.
void badge(cairo_t* cr, double w, double h, Rgb color, double corner) {
  roundedRect(cr, 2, 2, w - 4, h - 4, corner);
  setVerticalGradient(cr, 0, lighter(color, 0.25), h, color);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, w * 0.05);
}

void toggle(cairo_t* cr, double w, double h, bool music, bool muted) {
  badge(cr, w, h, muted ? faded(palette::blue) : palette::blue, w / 2);
  if (music) {
    icons::musicNote(cr, w / 2, h / 2, w * 0.55);
  } else {
    // A muted speaker loses its waves and moves right by 8% of the width, from 50 to 58 in a badge
    // 100 wide.
    icons::speaker(cr, w / 2 + (muted ? w * 0.08 : 0), h / 2, w * 0.55, !muted);
  }
  // Drawn last so that the cross lies over the icon.
  if (muted) icons::crossOut(cr, w / 2, h / 2, w * 0.6);
}

// The tray the three pieces start in.
void tray(cairo_t* cr, double w, double h) {
  roundedRect(cr, 2, 2, w - 4, h - 4, 10);
  fillOutlined(cr, palette::woodDark, 3, palette::ink);
  roundedRect(cr, 8, 8, w - 16, h - 16, 6);
  // Running from dark at the top to lighter below makes the inner board look sunken.
  setVerticalGradient(cr, 8, darker(palette::wood, 0.25), h - 8, palette::wood);
  cairo_fill(cr);
}

// The triangle piece's body is the half of its square below the rising diagonal, right angle at the
// bottom right: the picture fills exactly that half, its rim drawn inside the edge.
void wedge(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  polygon(cr, {{0, h}, {w, h}, {w, 0}});
  cairo_clip_preserve(cr);
  setVerticalGradient(cr, 0, lighter(palette::red, 0.25), h, palette::red);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 6);  // half of it falls outside the clip
  polygon(cr, {{w * 0.3, h * 0.86}, {w * 0.86, h * 0.3}, {w * 0.86, h * 0.44}, {w * 0.44, h * 0.86}});
  fill(cr, palette::white, 0.4);
  cairo_restore(cr);
}

void beam(cairo_t* cr, double w, double h) {
  roundedRect(cr, 8, 5, w - 16, h - 10, 3);
  setVerticalGradient(cr, 5, palette::rockLight, h - 5, palette::rock);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 2.5);
  // The end caps are 12 wide and start 6 units before the bar, so each covers 6 units of its end;
  // they must be drawn after it.
  for (double x : {2.0, w - 14}) {
    roundedRect(cr, x, 2, 12, h - 4, 3);
    fillOutlined(cr, palette::rockDark, 2.5, palette::ink);
  }
}

}  // namespace

void addOldScreenArt(Gallery& g) {
  struct Toggle {
    const char* file;
    bool music;
    bool muted;
  };
  for (const Toggle& t : {Toggle{"speaker.png", false, false}, Toggle{"speaker-mute.png", false, true},
                          Toggle{"music-note.png", true, false}, Toggle{"music-note-mute.png", true, true}}) {
    g.emplace(t.file, [t](cairo_t* cr, double w, double h) { toggle(cr, w, h, t.music, t.muted); });
  }
  g.emplace("mail-corner.png", [](cairo_t* cr, double w, double h) {
    badge(cr, w, h, palette::teal, w * 0.25);
    icons::envelope(cr, w / 2, h / 2, w * 0.6);
  });
  g.emplace("phone-corner.png", [](cairo_t* cr, double w, double h) {
    badge(cr, w, h, palette::green, w * 0.25);
    icons::phone(cr, w / 2, h / 2, w * 0.6);
  });
  g.emplace("morp.png", [](cairo_t* cr, double w, double h) {
    drawCreature(cr, Species::morp, w / 2, h / 2, w, creaturePose(0));
  });
  g.emplace("base.png", tray);
  g.emplace("triangulo.png", wedge);
  g.emplace("column.png", beam);
}

}  // namespace artgen
