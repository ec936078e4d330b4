#include "tests/support/picture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <string>

#include "engine/platform/runtime.hpp"

namespace testing_support {

Picture pictureOf(SDL_Surface* surface) {
  Picture p;
  SDL_Surface* s = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (!s) return p;
  p.width = s->w;
  p.height = s->h;
  p.rgb.reserve(static_cast<std::size_t>(s->w) * s->h);
  p.alpha.reserve(p.rgb.capacity());
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      p.rgb.push_back(row[x] & 0xFFFFFFu);
      p.alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
    }
  }
  SDL_FreeSurface(s);
  return p;
}

Picture readPicture(const std::filesystem::path& png) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  Picture p = pictureOf(raw);
  if (raw) SDL_FreeSurface(raw);
  return p;
}

Picture screenshotOf(engine::Runtime& rt) {
  const auto file = std::filesystem::temp_directory_path() / ("glomble-screenshot-" + std::to_string(::getpid()) + ".png");
  if (!rt.screenshot(file.string())) return {};
  Picture p = readPicture(file);
  std::filesystem::remove(file);
  return p;
}

}  // namespace testing_support
