#pragma once
#include <array>
#include <string>

#include "mechanics/door_set.hpp"
#include "play/level_params.hpp"

// The still walls around a door set: the column on the centre line that the doors open from, and the two
// slopes that close the play area at the sides. Both are kinematic and never move.
namespace mechanics {

struct ColumnBlock {
  std::string name;
  double height;  // of h; every block is 0.1w wide
  double y;       // of h, the centre
  engine::Point fillScale;
  engine::Point fillOffset{0, 0};
};
play::Wall columnBlock(const play::Frame& f, const ColumnBlock& block, Surface surface);

// leftSlope and rightSlope, 0.6w wide and `height` × h high, leaning in 25 degrees; turned first, then
// moved left by _xDif/2.
std::array<play::Wall, 2> sideSlopes(const play::Frame& f, double height, Surface surface);

}  // namespace mechanics
