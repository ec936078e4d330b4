/*
 * Helpers for reading loosely typed values without exceptions: a missing key or a value of another
 * type gives a default.
 */
#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

// A loosely typed value: scene parameters and the variables scenes share.
using Value = std::variant<std::monostate, double, std::string, bool>;
using ValueMap = std::map<std::string, Value>;

inline bool isSet(const Value& v) { return !std::holds_alternative<std::monostate>(v); }
// Nothing is converted: a Value holding the number 5 gives the fallback, not "5".
inline std::string asText(const Value& v, const std::string& fallback = "") {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return fallback;
}
inline bool asFlag(const Value& v, bool fallback = false) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return fallback;
}
// Returns a copy; a missing key and a key stored without a value both come back unset.
inline Value lookup(const ValueMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? Value{} : it->second;
}

}  // namespace engine
