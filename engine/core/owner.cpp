/*
 * Hands out owner ids counting up from 1, a new one per call.
 */
#include "engine/core/clock.hpp"

namespace engine {

OwnerId newOwnerId() {
  static OwnerId next = 1;
  return next++;
}

}  // namespace engine
