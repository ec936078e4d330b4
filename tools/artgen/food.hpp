#pragma once
#include <cairo.h>

namespace artgen {

enum class Food { hot, ice };

// The cookie centred in the box (x, y, w, h); its flames or sparkles reach the box's edge.
// `phase` in [0, 1) sets the flicker.
void drawFood(cairo_t* cr, Food food, double x, double y, double w, double h, double phase);

}  // namespace artgen
