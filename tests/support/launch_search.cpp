/*
 * Tries each wait with the angles and lengths of the grid, lengths changing fastest, and stops at
 * the first win.
 */
#include "tests/support/launch_search.hpp"

namespace testing_support {

std::optional<TimedPull> findWinningLaunch(LevelDriver& d, const WaitGrid& waits, const PullGrid& g) {
  constexpr double kEdge = 1e-9;
  // The margin keeps the last grid value despite rounding; a length step of 0 advances by 1, so
  // equal ends give one length.
  for (double wait = waits.fromMs; wait <= waits.toMs + kEdge; wait += waits.stepMs)
    for (double degrees = g.minDegrees; degrees <= g.maxDegrees + kEdge; degrees += g.degreeStep)
      for (double length = g.minLength; length <= g.maxLength + kEdge; length += g.lengthStep > 0 ? g.lengthStep : 1) {
        const Pull pull = pullFor(degrees, length);
        const Flight f = d.enterWaitAndShoot(wait, pull);
        if (f.outcome == Outcome::Won) return TimedPull{wait, pull, f};
      }
  return std::nullopt;
}

}  // namespace testing_support
