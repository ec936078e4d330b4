#pragma once
#include <cairo.h>

#include <functional>

#include "tools/artgen/draw.hpp"

// Pieces of the outdoor pictures.
namespace artgen::landscape {

using Skyline = std::function<double(double x)>;  // the top edge of a band at x

void sky(cairo_t* cr, double w, double h, Rgb top, Rgb low);
void cloud(cairo_t* cr, double cx, double cy, double scale);
void sun(cairo_t* cr, double cx, double cy, double r);
// Everything below the skyline, from x 0 to w, down to `bottom`; rimmed in ink when `rim` is above 0.
void band(cairo_t* cr, double w, double bottom, const Skyline& top, Rgb upper, Rgb lower, double rim);
// Blades of grass standing on the skyline.
void tufts(cairo_t* cr, double w, const Skyline& top, Rgb color, std::uint32_t seed);
void bush(cairo_t* cr, double cx, double baseY, double size);
void flowers(cairo_t* cr, double x0, double x1, const Skyline& top, double depth, std::uint32_t seed);

// exp(-((x - centre) / spread)^2): the shape of one hill.
double hill(double x, double centre, double spread);

}  // namespace artgen::landscape
