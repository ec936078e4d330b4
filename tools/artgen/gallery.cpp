/*
 * Fills the image table on first use through the add functions, then returns that same table.
 */
#include "tools/artgen/gallery.hpp"

namespace artgen {

const Gallery& gallery() {
  static const Gallery all = [] {
    Gallery g;
    addButtons(g);
    addPanels(g);
    addLabels(g);
    addScenery(g);
    addProps(g);
    addOldScreenArt(g);
    addSheets(g);
    return g;
  }();
  return all;
}

}  // namespace artgen
