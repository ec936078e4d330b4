#include <cmath>

#include "tools/artgen/palette.hpp"
#include "tools/artgen/sheet_art.hpp"

namespace artgen {

void coinPicture(cairo_t* cr, const FrameBox& b) {
  const double cx = b.x + b.w / 2;
  const double cy = b.y + b.h / 2;
  const double rx = b.w / 2 - 1;
  const double ry = b.h / 2 - 1;
  // The rim shows on the side the coin turns away from.
  ellipse(cr, cx + (rx < ry * 0.9 ? 1.5 : 0), cy, rx, ry);
  fillOutlined(cr, palette::goldDark, 1.8, palette::ink);
  ellipse(cr, cx - (rx < ry * 0.9 ? 1 : 0), cy, std::max(rx - 2.5, 1.0), ry - 1.5);
  setVerticalGradient(cr, cy - ry, lighter(palette::gold, 0.35), cy + ry, palette::gold);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, 1.4);
  if (rx < ry * 0.4) return;
  // A little red saucer stamped on the face, squeezed with the turn.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx / ry, 1);
  ellipse(cr, 0, 0, ry * 0.68, ry * 0.68);
  stroke(cr, palette::goldDark, 1.5);
  ellipse(cr, 0, -ry * 0.12, ry * 0.22, ry * 0.2);
  fillOutlined(cr, hex(0x9be3ff), 1.2, palette::ink);
  ellipse(cr, 0, ry * 0.05, ry * 0.48, ry * 0.15);
  fillOutlined(cr, palette::red, 1.2, palette::ink);
  cairo_restore(cr);
  ellipse(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.22, ry * 0.14);
  fill(cr, palette::white, 0.6);
}

void switchPicture(cairo_t* cr, const FrameBox& b) {
  switch (b.index) {
    case 0: {
      // The strip slides under the frame: "ON" shows left of the handle, "OFF" right of it.
      roundedRect(cr, 0, 0, b.w / 2 + b.h / 2, b.h, b.h / 2);
      fill(cr, palette::green);
      roundedRect(cr, b.w / 2, 0, b.w / 2, b.h, b.h / 2);
      cairo_rectangle(cr, b.w / 2, 0, b.h / 2, b.h);
      fill(cr, palette::rockLight);
      text(cr, {.content = "ON", .x = 28, .y = b.h / 2, .size = 17, .fill = palette::white, .outline = 1.6,
                .outlineColor = palette::ink});
      text(cr, {.content = "OFF", .x = b.w - 27, .y = b.h / 2, .size = 17, .fill = palette::rockDark});
      break;
    }
    case 1:
    case 2: {
      const Rgb face = b.index == 1 ? palette::white : palette::rockLight;
      circle(cr, b.w / 2, b.h / 2 + 1, b.w / 2 - 1);
      fill(cr, palette::ink, 0.25);
      circle(cr, b.w / 2, b.h / 2, b.w / 2 - 1.5);
      setVerticalGradient(cr, 0, face, b.h, darker(face, 0.12));
      cairo_fill_preserve(cr);
      stroke(cr, palette::ink, 2);
      break;
    }
    default: {
      // The frame: an outline with a glint, open in the middle so the strip shows.
      roundedRect(cr, 1.5, 1.5, b.w - 3, b.h - 3, (b.h - 3) / 2);
      stroke(cr, palette::ink, 3);
      roundedRect(cr, 8, 4, b.w - 16, 6, 3);
      fill(cr, palette::white, 0.45);
      break;
    }
  }
}

}  // namespace artgen
