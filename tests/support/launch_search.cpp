#include "tests/support/launch_search.hpp"

namespace testing_support {

std::optional<TimedPull> findWinningLaunch(LevelDriver& d, std::span<const double> waitsMs, const PullGrid& g) {
  for (const double wait : waitsMs)
    for (double degrees = g.minDegrees; degrees <= g.maxDegrees + 1e-9; degrees += g.degreeStep)
      for (double length = g.minLength; length <= g.maxLength + 1e-9; length += g.lengthStep) {
        const Pull pull = pullFor(degrees, length);
        const Flight f = d.enterWaitAndShoot(wait, pull);
        if (f.outcome == Outcome::Won) return TimedPull{wait, pull, f};
      }
  return std::nullopt;
}

}  // namespace testing_support
