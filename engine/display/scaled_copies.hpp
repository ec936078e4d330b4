#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/display/pixel_runs.hpp"
#include "engine/display/texture.hpp"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A source rectangle of a texture filtered to a drawn size (filtered_scale), in the texture's own format, and its
// runs of pixels.
struct ScaledCopy {
  SDL_Surface* surface = nullptr;
  PixelRuns runs;
};

// Scaled copies kept for drawing 1:1. Past a byte limit the least recently used are given up, but never one that
// the current frame drew: a frame that needs more than the limit keeps what it needs, and nothing is made twice
// in one frame. What is about to be drawn (an animation's next frames) can be made ahead on worker threads.
class ScaledCopies {
public:
  explicit ScaledCopies(std::size_t byteLimit) : limit_(byteLimit) {}
  // Copies still being made are waited for; those not begun are dropped.
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // Takes in what the workers have made since.
  void newFrame();
  // Null when the copy can't be made. One on its way from a worker is waited for, or made here if not begun.
  const ScaledCopy* get(const Texture& texture, const SDL_Rect& source, int w, int h);
  // Has the copy made on a worker, unless it is kept or on its way.
  void prepare(const Texture& texture, const SDL_Rect& source, int w, int h);

  std::size_t bytes() const { return bytes_; }

private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
  struct Entry {
    ScaledCopy copy;
    std::list<Key>::iterator use;
    std::uint64_t frame = 0;  // the last that drew it
  };
  struct Job {
    Key key;
    std::shared_ptr<const Texture> texture;  // kept while its pixels are read
    SDL_Surface* pixels;
    std::promise<SDL_Surface*> made;
  };
  static Key keyOf(const Texture& texture, const SDL_Rect& source, int w, int h);
  const ScaledCopy* keep(const Key& key, SDL_Surface* copy);
  void evict();
  void work();
  std::size_t limit_, bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> uses_;  // most recent first
  std::map<Key, std::future<SDL_Surface*>> pending_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
