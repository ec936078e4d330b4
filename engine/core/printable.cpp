#include "engine/core/printable.hpp"

#include <cstdio>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence that starts at s[i], or 0 (no overlongs, surrogates or
// code points above U+10FFFF).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char first = byte(i);
  if (first < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (first >= 0xC2 && first <= 0xDF) n = 2;
  else if (first == 0xE0) n = 3, lo = 0xA0;
  else if (first == 0xED) n = 3, hi = 0x9F;
  else if (first >= 0xE1 && first <= 0xEF) n = 3;
  else if (first == 0xF0) n = 4, lo = 0x90;
  else if (first >= 0xF1 && first <= 0xF3) n = 4;
  else if (first == 0xF4) n = 4, hi = 0x8F;
  else return 0;
  if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

// C0 controls, DEL and the C1 controls (two bytes in UTF-8).
bool isControl(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return first < 0x20 || first == 0x7F;
  return sequence.size() == 2 && first == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

std::string escaped(std::string_view s, bool controls) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8Length(s, i);
    if (n && !(controls && isControl(s.substr(i, n)))) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    for (const std::size_t end = i + (n ? n : 1); i < end; ++i) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(s[i]));
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string escapeInvalidUtf8(std::string_view text) { return escaped(text, false); }

std::string printable(std::string_view text) { return escaped(text, true); }

}  // namespace engine
