// Input scripts: any text is a list of events in time order within the longest run, or one bad line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/script.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ScriptParse p = engine::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!p.error.empty()) {
    check(p.error.rfind("line ", 0) == 0 && p.events.empty());
    return 0;
  }
  double last = 0;
  for (const auto& e : p.events) {
    check(std::isfinite(e.ms) && e.ms >= 0 && e.ms <= engine::kLongestRunMs && e.ms >= last);
    check(std::isfinite(e.x) && std::isfinite(e.y));
    last = e.ms;
  }
  return 0;
}
