#pragma once

namespace shell {

// Where a food in flight has left the play for good: beyond either side by more than `sideMargin` widths,
// or below the bottom edge, from where nothing brings it back.
inline bool offFrame(double x, double y, double w, double h, double sideMargin) {
  const double margin = sideMargin * w;
  return x < -margin || x > w + margin || y > h;
}

}  // namespace shell
