/*
 * Finds a seed by trial, counting up from 1 and reseeding the game's generator until its draws fit
 * the pattern.
 */
#include "tests/support/rolls.hpp"

#include "shell/random.hpp"

namespace testing_support {

std::uint64_t seedRolling(const std::vector<bool>& sevens) {
  for (std::uint64_t seed = 1;; ++seed) {
    shell::random::seed(seed);
    bool matches = true;
    for (const bool seven : sevens) matches = matches && (shell::random::between(1, 10) == 7) == seven;
    if (matches) return seed;
  }
}

}  // namespace testing_support
