#include "shell/value_store.hpp"

#include <cmath>
#include <regex>

#include "engine/platform/runtime.hpp"

namespace valueStore {

void storeValue(const std::string& name, const std::string& value) {
  // Written atomically: a crash leaves the old value whole, never a truncated file.
  engine::runtime().documents().write(name, value);
}

void storeValue(const std::string& name, long long value) { storeValue(name, std::to_string(value)); }

std::string readValue(const std::string& name) {
  if (auto content = engine::runtime().documents().read(name)) return *content;
  storeValue(name, "0");
  return "0";
}

std::optional<double> number(const std::string& text) {
  static const std::regex decimal(R"(^[ \t\r\n]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)[ \t\r\n]*$)");
  std::smatch m;
  if (!std::regex_match(text, m, decimal)) return std::nullopt;
  const double v = std::strtod(m[1].str().c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> wholeNumber(const std::string& text) {
  const auto v = number(text);
  // Beyond 2^53 a double no longer counts in ones: such a text is no count of anything.
  if (!v || std::abs(*v) > 9007199254740992.0) return std::nullopt;
  return static_cast<long long>(std::floor(*v));
}

}  // namespace valueStore
