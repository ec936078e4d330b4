/*
 * Keeps one pointer to the most recently constructed Core, so that core() can hand it out.
 */
#include "engine/core/core.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {
Core* g_core = nullptr;
}

Core::Core() { g_core = this; }
Core::~Core() {
  // A Core built later may have taken over the pointer and must keep it.
  if (g_core == this) g_core = nullptr;
}

Core& core() {
  if (!g_core) {
    logError("the engine core is used before it exists");
    std::abort();
  }
  return *g_core;
}

bool hasCore() { return g_core != nullptr; }

}  // namespace engine
