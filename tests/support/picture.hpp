#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

struct SDL_Surface;

namespace engine {
class Runtime;
}

namespace testing_support {

// A picture's pixels as 0xRRGGBB, row by row, and their alpha beside them.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::vector<std::uint8_t> alpha;
  bool empty() const { return rgb.empty(); }
  std::uint32_t at(int x, int y) const { return rgb[index(x, y)]; }
  int alphaAt(int x, int y) const { return alpha[index(x, y)]; }

private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

inline int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
// The sum of the three channels' differences.
inline int difference(std::uint32_t a, std::uint32_t b) {
  return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b));
}

// Any surface's pixels; empty for none.
Picture pictureOf(SDL_Surface* surface);
// A PNG file's pixels; empty when it can't be read.
Picture readPicture(const std::filesystem::path& png);
// What the game draws now, through its own screenshot (a PNG written and read back).
Picture screenshotOf(engine::Runtime& rt);

}  // namespace testing_support
