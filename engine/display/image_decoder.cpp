/*
 * Moves image decoding off the calling thread. decode() wraps the loading of a file in a task,
 * queues it under the mutex and returns a shared future; the workers loop in work(), taking tasks
 * in the order they were queued. A failure travels as text beside the pixels.
 */
#include "engine/display/image_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

ImageDecoder::Owned::~Owned() {
  if (pixels.surface) SDL_FreeSurface(pixels.surface);
}

// The source pointer is cleared so that ~Owned does not free the surface the caller now holds.
ReadyPixels ImageDecoder::Owned::take() {
  ReadyPixels p = std::move(pixels);
  pixels.surface = nullptr;
  return p;
}

// Gives 1 to 4 workers: 8 cores clamp to 5 and yield 4, an unknown count of 0 clamps to 2 and
// yields 1.
unsigned ImageDecoder::defaultThreads() {
  // A scene's largest images decode side by side; the main thread keeps a core.
  return std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
}

ImageDecoder::ImageDecoder(bool forSoftware, unsigned threads) : forSoftware_(forSoftware) {
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ImageDecoder::~ImageDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // a dropped task's future is never waited for: its texture goes with the resources
  }
  wake_.notify_all();
  for (auto& w : workers_) w.join();
}

std::shared_future<ImageDecoder::Decoded> ImageDecoder::decode(const std::string& file, bool turned) {
  std::packaged_task<Decoded()> task([file, turned, software = forSoftware_] {
    Decoded d;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) d.error = "image \"" + file + "\" could not be decoded: " + IMG_GetError();
    d.pixels = std::make_shared<Owned>();
    d.pixels->pixels = readyPixels(surface, software, turned);
    return d;
  });
  std::shared_future<Decoded> result = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
  return result;
}

void ImageDecoder::work() {
  for (;;) {
    std::packaged_task<Decoded()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run outside the lock, so that other workers can fetch tasks and decode() can queue
    // meanwhile.
    task();
  }
}

}  // namespace engine
