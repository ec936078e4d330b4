#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

// Which edges of a convex polygon are smooth, drawn by how much of each pixel the polygon covers, and which hard,
// where a pixel is in or out by its centre: bit i for the edge from point i to point i + 1, the last bit for every
// edge past it. The pieces of one shape keep hard the joints between them, where two smooth edges would leave a seam.
struct SmoothEdges {
  std::uint64_t bits = ~std::uint64_t{0};

  static constexpr SmoothEdges none() { return {0}; }
  // Whether each edge is smooth, from the first.
  static constexpr SmoothEdges where(std::initializer_list<bool> edges) {
    SmoothEdges e = none();
    int i = 0;
    for (bool smooth : edges) e.bits |= std::uint64_t{smooth} << i++;
    return e;
  }
  bool operator[](std::size_t edge) const { return ((bits >> (edge < 64 ? edge : 63)) & 1) != 0; }
};

}  // namespace engine
