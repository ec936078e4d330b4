#include "shell/config.hpp"

#include <algorithm>

namespace config {

// With r = long side / short side: the short side is 800 when r > 1.5, else ⌈1200 / r⌉; the long side is
// 1200 when r < 1.5, else ⌈800 · r⌉. Integer arithmetic keeps the rounding exact.
std::pair<int, int> contentArea(int pixelWidth, int pixelHeight) {
  const long long longSide = std::max(pixelWidth, pixelHeight);
  const long long shortSide = std::max(1, std::min(pixelWidth, pixelHeight));
  const long long shortUnits = 2 * longSide > 3 * shortSide ? 800 : (1200 * shortSide + longSide - 1) / longSide;
  const long long longUnits = 2 * longSide < 3 * shortSide ? 1200 : (800 * longSide + shortSide - 1) / shortSide;
  return {static_cast<int>(longUnits), static_cast<int>(shortUnits)};
}

}  // namespace config
