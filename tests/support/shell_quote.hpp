#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// One word for the shell, whatever it holds: the build folder's path may hold spaces, quotes or dollars.
inline std::string shellQuoted(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
inline std::string shellQuoted(const char* text) { return shellQuoted(std::string(text)); }
inline std::string shellQuoted(const std::filesystem::path& path) { return shellQuoted(path.string()); }

}  // namespace testing_support
