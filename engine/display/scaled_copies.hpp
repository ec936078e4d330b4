#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/texture.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// A source rectangle of a texture filtered to a drawn size (filtered_scale), in the texture's own format; its runs
// of pixels, and a texture of it on the renderer once a draw through the renderer asks for one.
struct ScaledCopy {
  SDL_Surface* surface = nullptr;
  PixelRuns runs;
  SDL_Texture* texture = nullptr;
};

// Scaled copies kept for drawing 1:1. Past a byte limit the least recently used are given up, but never one that
// the current frame drew: a frame that needs more than the limit keeps what it needs, and nothing is made twice
// in one frame.
class ScaledCopies {
public:
  explicit ScaledCopies(std::size_t byteLimit) : limit_(byteLimit) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  void newFrame() { ++frame_; }
  // Null when the copy can't be made.
  ScaledCopy* get(const Texture& texture, const SDL_Rect& source, int w, int h);
  // Its texture on `renderer`, made at the first ask; null if it can't be made.
  SDL_Texture* textureOf(ScaledCopy& copy, SDL_Renderer* renderer);

  std::size_t bytes() const { return bytes_; }

private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
  struct Entry {
    ScaledCopy copy;
    std::list<Key>::iterator use;
    std::uint64_t frame = 0;  // the last that drew it
  };
  void evict();
  static void release(ScaledCopy& copy);
  std::size_t limit_, bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> uses_;  // most recent first
};

}  // namespace engine
