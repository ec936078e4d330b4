#pragma once
#include <cstdint>
#include <vector>

namespace testing_support {

// A seed whose first draws from 1 to 10, the bonus rolls of a level entered at once, come up seven exactly
// where `sevens` says: level 17 draws at create, at the start of its set-up, and after each lost life.
std::uint64_t seedRolling(const std::vector<bool>& sevens);

}  // namespace testing_support
