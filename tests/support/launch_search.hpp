#pragma once
#include <optional>
#include <span>

#include "tests/support/level_driver.hpp"

namespace testing_support {

// A shot where things move: how long after the driver has let the level settle it goes, and its pull.
struct TimedPull {
  double waitMs = 0;
  Pull pull;
  Flight flight;
};

// Every wait with every pull of the grid, each on the level entered afresh, until one wins; the level is
// left on the frame of the winning contact.
std::optional<TimedPull> findWinningLaunch(LevelDriver& d, std::span<const double> waitsMs, const PullGrid& pulls);

}  // namespace testing_support
