#pragma once

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A rectangle of a 32-bit surface resampled to w × h pixels, each axis on its own: bilinear where it is enlarged,
// an average over the area each pixel covers where it is shrunk (no source row or column is dropped). Colours are
// weighted by their alpha, so that transparent pixels lend no colour to their neighbours; samples beyond the
// rectangle's edge take its edge. The copy has the source's format. Null if it can't be made. A large copy is made in
// bands side by side (row_bands) unless `oneThread`.
SDL_Surface* filteredCopy(SDL_Surface* source, const SDL_Rect& rect, int w, int h, bool oneThread = false);

}  // namespace engine
