#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/display/filtered_scale.hpp"
#include "engine/display/pixel_runs.hpp"
#include "engine/display/texture.hpp"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A source rectangle of a texture filtered to a drawn size (filtered_scale), in the texture's own format, and its
// runs of pixels: of the part that is not all transparent, which lies at (x, y) in the copy (0 round it).
struct ScaledCopy {
  SDL_Surface* surface = nullptr;
  PixelRuns runs;
  int x = 0, y = 0;
};

// Scaled copies kept for drawing 1:1 while what is on screen draws them. A copy the last frame drew stays; one whose
// image the last frame drew by other copies instead (an animation's earlier frame, the image at another size) is given
// up, and so is one not drawn for kRestFrames frames (its image hidden or faded out) and one of an image that is gone.
// Nothing is made twice in one frame. What is about to be drawn (an animation's next frames, a scene that a fade
// brings in) can be made ahead on worker threads; it waits up to kRestFrames frames for its first draw.
class ScaledCopies {
public:
  static constexpr std::uint64_t kRestFrames = 30;

  ScaledCopies() = default;
  // Bands of copies being made are waited for; those not begun are dropped.
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // Gives up what the frame before no longer drew, and takes in what the workers have made since.
  void newFrame();
  // Null when the copy can't be made. One on its way from a worker is waited for, or made here if not begun.
  const ScaledCopy* get(const Texture& texture, const SDL_Rect& source, int w, int h);
  // Has the copy made on a worker, unless it is kept or on its way.
  void prepare(const Texture& texture, const SDL_Rect& source, int w, int h);

  std::size_t bytes() const { return bytes_; }
  // The copies asked for ahead that are not taken in yet.
  std::size_t onTheirWay() const { return pending_.size(); }

private:
  using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
  struct Entry {
    ScaledCopy copy;
    std::weak_ptr<const Texture> texture;
    std::uint64_t frame = 0;  // the last that drew it, or that took it in
    bool drawn = false;
  };
  // A copy being made on the workers, a band of its rows at a time (a large one in as many bands as workers).
  struct Making {
    Making(SDL_Surface* pixels, const SDL_Rect& source, int w, int h, const PixelBox& content)
        : filter(pixels, source, w, h, content) {}
    BandedFilter filter;
    std::size_t left = 0;  // bands not done, under the mutex
    std::promise<ScaledCopy> made;
  };
  struct Job {
    Key key;
    std::shared_ptr<Making> making;
    int from, to;  // rows of the copy
  };
  struct Pending {
    std::future<ScaledCopy> made;
    std::shared_ptr<Making> making;
    std::shared_ptr<const Texture> texture;  // kept while the workers read its pixels, and let go here
  };
  static Key keyOf(const Texture& texture, const SDL_Rect& source, int w, int h);
  Entry& keep(const Key& key, ScaledCopy copy, std::weak_ptr<const Texture> texture);
  // The copy on its way from the workers: its bands not begun made here, the others waited for.
  ScaledCopy takePending(const Key& key);
  // Bands of a copy done, on the thread that draws or on a worker: the last finishes it.
  void bandsDone(Making& making, std::size_t count, bool drawingThread);
  void giveUpUndrawn();
  void work();
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> entries_;
  std::map<Key, Pending> pending_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
