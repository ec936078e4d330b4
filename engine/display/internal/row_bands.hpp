#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Runs `work` over the rows [0, rows) of `pixelsPerRow` pixels each in bands side by side, on a few worker threads
// kept for it and on the calling thread, and returns once every band is done; work too small for two bands is done
// at once on the calling thread. Bands never share a row.
void inRowBands(int rows, std::size_t pixelsPerRow, const std::function<void(int from, int to)>& work);

}  // namespace engine
