#pragma once
#include <cstdint>

// The process's random generator, seeded once at start-up.
namespace shell::random {

void seed(std::uint64_t seed);
// A whole number from low to high, both included.
int between(int low, int high);

}  // namespace shell::random
