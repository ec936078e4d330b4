#pragma once
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/display/filtered_scale.hpp"
#include "engine/display/texture.hpp"

namespace testing_support {

// Every colour (0xRRGGBB) that the image, or its double-resolution twin, takes when filtered to the whole pixel
// sizes that a copy w × h pixels large can cover on the frame: what the copies of a repeating fill may show inside.
inline std::set<std::uint32_t> filteredColours(const engine::Texture& image, double w, double h) {
  std::set<std::uint32_t> colours;
  for (const engine::Texture* t : {&image, image.twin()}) {
    if (!t || !t->surface()) continue;
    const SDL_Rect whole{0, 0, t->pixelWidth, t->pixelHeight};
    for (int cw : {static_cast<int>(std::floor(w)), static_cast<int>(std::floor(w)) + 1})
      for (int ch : {static_cast<int>(std::floor(h)), static_cast<int>(std::floor(h)) + 1}) {
        SDL_Surface* copy = cw > 0 && ch > 0 ? engine::filteredCopy(t->surface(), whole, cw, ch) : nullptr;
        SDL_Surface* argb = copy ? SDL_ConvertSurfaceFormat(copy, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        for (int y = 0; argb && y < argb->h; ++y)
          for (int x = 0; x < argb->w; ++x)
            colours.insert(reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch)[x] &
                           0xFFFFFFu);
        if (argb) SDL_FreeSurface(argb);
        if (copy) SDL_FreeSurface(copy);
      }
  }
  return colours;
}

}  // namespace testing_support
