// The numbers the game reads from stored texts, by a plain scan: a text of any length costs one pass
// and no stack.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "shell/value_store.hpp"

namespace valueStore {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The decimal number in the text without its blanks: sign, digits with at most one point (a digit on
// at least one side of it), an optional exponent.
std::optional<double> decimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t start = i;
  while (i < s.size() && digit(s[i])) ++i;
  std::size_t digits = i - start;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t fraction = i;
    while (i < s.size() && digit(s[i])) ++i;
    digits += i - fraction;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < s.size() && digit(s[i])) ++i;
    if (i == exponent) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // The C locale's conversion reads exactly the text checked above (the caller's text goes on with blanks
  // or ends); a number too small for a double is 0, one too large an infinity.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(s.data(), nullptr, c);
}

std::optional<double> spelled(const std::string& text) {
  std::string_view s = text;
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return decimal(s);
}

}  // namespace

std::optional<double> number(const std::string& text) {
  const auto v = spelled(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<long long> wholeNumber(const std::string& text) {
  const auto v = spelled(text);
  if (!v) return std::nullopt;
  const auto largest = static_cast<double>(kLargestCount);
  return static_cast<long long>(std::clamp(std::floor(*v), -largest, largest));
}

}  // namespace valueStore
