#pragma once
#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace artgen {

// Draws one image in content units onto a canvas of w x h units.
using Paint = std::function<void(cairo_t* cr, double w, double h)>;
using Gallery = std::map<std::string, Paint, std::less<>>;

// Every image the generator can draw, by file name.
const Gallery& gallery();

void addButtons(Gallery& gallery);
void addPanels(Gallery& gallery);
void addLabels(Gallery& gallery);
void addScenery(Gallery& gallery);
void addProps(Gallery& gallery);
void addOldScreenArt(Gallery& gallery);
void addSheets(Gallery& gallery);

}  // namespace artgen
