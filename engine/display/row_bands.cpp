#include "engine/display/internal/row_bands.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Less than this many pixels is not worth a band of its own.
constexpr std::size_t kBandPixels = std::size_t{1} << 16;
constexpr unsigned kMostWorkers = 4;

// The workers, and the one job they share: bands handed out one at a time, to them and to the caller.
class Bands {
public:
  Bands() {
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, kMostWorkers + 1) - 1;
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
  }
  ~Bands() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  int most() const { return static_cast<int>(workers_.size()) + 1; }

  void run(int bands, const std::function<void(int band)>& work) {
    const std::lock_guard one(running_);  // one job at a time
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      bands_ = bands;
      next_ = 0;
      finished_ = 0;
    }
    wake_.notify_all();
    take();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == bands_; });
    work_ = nullptr;
  }

private:
  // Runs bands of the job until none is left; true if it ran any.
  bool take() {
    bool any = false;
    for (;;) {
      int band;
      const std::function<void(int)>* work;
      {
        std::lock_guard lock(mutex_);
        if (!work_ || next_ >= bands_) return any;
        band = next_++;
        work = work_;
      }
      (*work)(band);
      any = true;
      std::lock_guard lock(mutex_);
      if (++finished_ == bands_) done_.notify_all();
    }
  }
  void work() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || (work_ && next_ < bands_); });
        if (stopping_) return;
      }
      take();
    }
  }
  std::mutex running_, mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* work_ = nullptr;
  int bands_ = 0, next_ = 0, finished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

Bands& bands() {
  static Bands pool;
  return pool;
}

}  // namespace

void inRowBands(int rows, std::size_t pixelsPerRow, const std::function<void(int from, int to)>& work) {
  if (rows <= 0) return;
  const std::size_t worth = static_cast<std::size_t>(rows) * pixelsPerRow / kBandPixels;
  if (worth < 2) {
    work(0, rows);
    return;
  }
  // Twice as many bands as threads: one slow to start leaves its share to the others.
  const int count = std::min({static_cast<int>(worth), 2 * bands().most(), rows});
  bands().run(count, [&](int b) { work(rows * b / count, rows * (b + 1) / count); });
}

}  // namespace engine
