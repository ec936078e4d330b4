#pragma once
#include <optional>

#include "tests/support/level_driver.hpp"

namespace testing_support {

// A shot where things move: how long after the driver has let the level settle it goes, and its pull.
struct TimedPull {
  double waitMs = 0;
  Pull pull;
  Flight flight;
};

// The waits a search tries, each with every pull of its grid.
struct WaitGrid {
  double fromMs = 0, toMs = 0, stepMs = 100;
};
// Every wait with every pull of the grid, each on the level entered afresh (so one shot always flies the
// same), until one wins; the level is left on the frame of the winning contact.
std::optional<TimedPull> findWinningLaunch(LevelDriver& d, const WaitGrid& waits, const PullGrid& pulls);

}  // namespace testing_support
