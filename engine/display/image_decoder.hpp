#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/texture.hpp"

namespace engine {

// Decodes image files on worker threads, so that what a scene asks for at its load is ready by its first draw
// and no frame waits for it.
class ImageDecoder {
public:
  // The pixels of one file, freed with the last copy of its future unless taken.
  struct Owned {
    ReadyPixels pixels;
    ~Owned();
    ReadyPixels take();
  };
  struct Decoded {
    std::shared_ptr<Owned> pixels;
    std::string error;  // for the main thread to log
  };

  explicit ImageDecoder(bool forSoftware, unsigned threads = defaultThreads());
  // Waits for the files being decoded; those still queued are dropped.
  ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // `turned`: the image turned a quarter clockwise.
  std::shared_future<Decoded> decode(const std::string& file, bool turned = false);

  static unsigned defaultThreads();

private:
  void work();
  bool forSoftware_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<Decoded()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
