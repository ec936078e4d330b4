#pragma once
#include <cairo.h>

#include <functional>

#include "tools/artgen/draw.hpp"

namespace artgen {

enum class Look { normal, pressed, locked };

// Adds the outline of a face whose top edge is moved down by dy.
using FaceShape = std::function<void(cairo_t* cr, double dy)>;

// A raised, glossy face over a darker rim `depth` units deep; pressed, it sinks onto the rim and
// darkens; locked, it loses its colour. Returns how far the face moved down, for what is drawn on it.
double buttonFace(cairo_t* cr, const FaceShape& shape, Rgb base, Look look, double depth);

}  // namespace artgen
