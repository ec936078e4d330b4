#pragma once
#include <vector>

struct SDL_Surface;

namespace engine {

// A rectangle of whole pixels.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// An image's rows in runs of pixels that are not fully transparent: what a blend has to go through. A run is
// either fully opaque (copied as it is) or partly transparent (blended pixel by pixel).
struct PixelRuns {
  struct Run {
    int x0, x1;  // [x0, x1) in the row
    bool opaque;
  };
  std::vector<std::vector<Run>> rows;
  PixelBox box;  // round every run
  bool opaque = false;   // a single opaque run on every row, across the whole width
  bool partial = false;  // some run is partly transparent
};

// A 32-bit surface's runs (an image without alpha is one opaque run a row); a large one in bands of rows side by side
// (row_bands) if asked, from the thread that draws.
PixelRuns measureRuns(const SDL_Surface* s, bool inBands = false);

}  // namespace engine
