#pragma once

namespace shell {

// Levels run from 1 to this one; after it the game can only be started over.
inline constexpr int kLevelCount = 20;

}  // namespace shell
