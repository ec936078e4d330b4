#pragma once
#include <cstddef>
#include <memory>

#include "engine/display/pixel_runs.hpp"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A rectangle of a 32-bit surface resampled to w × h pixels, each axis on its own: bilinear where it is enlarged,
// an average over the area each pixel covers where it is shrunk (no source row or column is dropped). Colours are
// weighted by their alpha, so that transparent pixels lend no colour to their neighbours; samples beyond the
// rectangle's edge take its edge. The copy has the source's format. Null if it can't be made. A large copy is made in
// bands side by side (row_bands) unless `oneThread`.
SDL_Surface* filteredCopy(SDL_Surface* source, const SDL_Rect& rect, int w, int h, bool oneThread = false);

// The part of such a copy that may hold pixels other than fully transparent ones, when the source's pixels are fully
// transparent outside `content` (its runs' box): those of the copy from (x, y) on; the rest of the copy is 0. Less
// to keep and to filter, the same pixels. A null surface if it can't be made.
struct FilteredPart {
  SDL_Surface* surface = nullptr;
  int x = 0, y = 0;
};
FilteredPart filteredPart(SDL_Surface* source, const SDL_Rect& rect, int w, int h, const PixelBox& content,
                          bool oneThread = false);

// Such a part made a band of its rows at a time: every band once, on any threads side by side, then take().
class BandedFilter {
public:
  BandedFilter(SDL_Surface* source, const SDL_Rect& rect, int w, int h, const PixelBox& content);
  ~BandedFilter();
  BandedFilter(const BandedFilter&) = delete;
  BandedFilter& operator=(const BandedFilter&) = delete;

  // The part's rows (none when it can't be made), and the pixels of each.
  int rows() const;
  std::size_t rowPixels() const;
  // Rows [from, to) of the part.
  void filter(int from, int to) const;
  // The part, once every row is filtered; the caller's to free.
  FilteredPart take();

private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

}  // namespace engine
