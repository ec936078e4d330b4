#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/texture.hpp"

struct SDL_Surface;

namespace engine {

// A source rectangle of a texture scaled to a drawn size, sampled as SDL's nearest-pixel stretch samples it, in
// the texture's own format; and its runs of pixels.
struct ScaledCopy {
  SDL_Surface* surface = nullptr;
  PixelRuns runs;
};

// Scaled copies kept for drawing 1:1, the least recently used given up past a byte limit.
class ScaledCopies {
public:
  explicit ScaledCopies(std::size_t byteLimit = std::size_t{48} << 20) : limit_(byteLimit) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // Null when the copy can't be made.
  const ScaledCopy* get(const Texture& texture, SDL_Surface* pixels, int srcX, int srcY, int srcW, int srcH, int w, int h);

private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
  struct Entry {
    ScaledCopy copy;
    std::list<Key>::iterator use;
  };
  void evict();
  std::size_t limit_, bytes_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> uses_;  // most recent first
};

}  // namespace engine
