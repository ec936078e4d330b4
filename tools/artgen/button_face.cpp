/*
 * Paints the body of a button from an outline the caller supplies. The outline is called afresh
 * for each layer with its own shift, so rim, face and shine keep one shape. Layers go from back to
 * front, each covering the last.
 */
#include "tools/artgen/button_face.hpp"

#include "tools/artgen/palette.hpp"

namespace artgen {

namespace {

void gloss(cairo_t* cr, const FaceShape& shape, double dy) {
  double x1, y1, x2, y2;
  shape(cr, dy);
  // Measuring leaves the path in place, so the clip that follows still uses it and keeps the shine
  // inside the face.
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_save(cr);
  cairo_clip(cr);
  ellipse(cr, (x1 + x2) / 2, y1 + (y2 - y1) * 0.18, (x2 - x1) * 0.42, (y2 - y1) * 0.28);
  fill(cr, palette::white, 0.32);
  cairo_restore(cr);
}

// The pressed face lies in a hollow: a shade along its top edge.
void hollow(cairo_t* cr, const FaceShape& shape, double dy) {
  cairo_save(cr);
  shape(cr, dy);
  cairo_clip(cr);
  shape(cr, dy - 3);
  stroke(cr, palette::ink, 5, 0.3);
  cairo_restore(cr);
}

}  // namespace

double buttonFace(cairo_t* cr, const FaceShape& shape, Rgb base, Look look, double depth) {
  const Rgb color = look == Look::locked ? faded(base) : base;
  const double line = 2.2;
  double x1, y1, x2, y2;
  if (look == Look::pressed) {
    const double dy = depth / 2;
    shape(cr, dy);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    setVerticalGradient(cr, y1, darker(color, 0.35), y2, darker(color, 0.12));
    cairo_fill_preserve(cr);
    stroke(cr, palette::ink, line);
    hollow(cr, shape, dy);
    return dy;
  }
  // With a depth of 5 the rim lies at 2.5 and the face at -2.5, so 5 units of rim show below. A
  // pressed face sits at 2.5, just where the rim was.
  const double dy = -depth / 2;
  shape(cr, depth / 2);
  fillOutlined(cr, darker(color, 0.38), line, palette::ink);
  shape(cr, dy);
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  setVerticalGradient(cr, y1, lighter(color, 0.25), y2, color);
  cairo_fill_preserve(cr);
  stroke(cr, palette::ink, line);
  gloss(cr, shape, dy);
  return dy;
}

}  // namespace artgen
