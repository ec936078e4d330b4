#pragma once
#include <cairo.h>

#include <string_view>

#include "tools/artgen/palette.hpp"

// The framed cards and ribbons the screens' panels and messages are made of.
namespace artgen::card {

// A card filling w x h with room for its drop shadow.
void panel(cairo_t* cr, double w, double h, Rgb face = palette::cream);
// A lighter well on a card, for values the game writes over it.
void well(cairo_t* cr, double x, double y, double w, double h);
// A banner with folded ends bearing a word.
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb color, std::string_view word);

}  // namespace artgen::card
