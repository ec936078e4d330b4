/*
 * Draws whole numbers from one generator shared by the process.
 */
#include "shell/random.hpp"

#include <random>

namespace shell::random {
namespace {
std::mt19937_64& generator() {
  // Until seed is called, the default seed gives the same sequence in each run.
  static std::mt19937_64 g;
  return g;
}
}  // namespace

void seed(std::uint64_t s) { generator().seed(s); }

// low must not exceed high; equal bounds return that value.
int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator()); }

}  // namespace shell::random
