#include "engine/display/scaled_copies.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr unsigned kWorkers = 3;
// Less than this many pixels is not worth more than one band.
constexpr std::size_t kBandPixels = std::size_t{1} << 19;

std::size_t surfaceBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

bool done(const std::future<ScaledCopy>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// In bands only on the thread that draws: the row bands' workers take one job at a time.
ScaledCopy measured(const FilteredPart& part, bool inBands) {
  return part.surface ? ScaledCopy{part.surface, measureRuns(part.surface, inBands), part.x, part.y} : ScaledCopy{};
}

}  // namespace

ScaledCopies::~ScaledCopies() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // a copy left without some of its bands is never finished: what it made goes with it
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  for (auto& [key, p] : pending_)
    if (done(p.made))
      if (SDL_Surface* s = p.made.get().surface) SDL_FreeSurface(s);
  for (auto& [key, e] : entries_) SDL_FreeSurface(e.copy.surface);
}

ScaledCopies::Key ScaledCopies::keyOf(const Texture& texture, const SDL_Rect& source, int w, int h) {
  return {texture.id, source.x, source.y, source.w, source.h, w, h};
}

void ScaledCopies::newFrame() {
  giveUpUndrawn();
  ++frame_;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!done(it->second.made)) {
      ++it;
      continue;
    }
    if (ScaledCopy copy = it->second.made.get(); copy.surface) keep(it->first, std::move(copy), it->second.texture);
    it = pending_.erase(it);
  }
}

void ScaledCopies::giveUpUndrawn() {
  std::map<std::uint64_t, std::uint64_t> lastDrawn;  // by texture
  for (const auto& [key, e] : entries_)
    if (e.drawn) lastDrawn[std::get<0>(key)] = std::max(lastDrawn[std::get<0>(key)], e.frame);
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    const bool drawnOtherwise = e.drawn && e.frame < lastDrawn[std::get<0>(it->first)];
    if (!drawnOtherwise && !e.texture.expired() && frame_ - e.frame < kRestFrames) {
      ++it;
      continue;
    }
    bytes_ -= surfaceBytes(e.copy.surface);
    SDL_FreeSurface(e.copy.surface);
    it = entries_.erase(it);
  }
}

const ScaledCopy* ScaledCopies::get(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key = keyOf(texture, source, w, h);
  Entry* e = nullptr;
  if (auto it = entries_.find(key); it != entries_.end()) {
    e = &it->second;
  } else {
    ScaledCopy copy = takePending(key);
    if (!copy.surface) copy = measured(filteredPart(texture.surface(), source, w, h, texture.runs().box), true);
    if (!copy.surface) return nullptr;
    e = &keep(key, std::move(copy), texture.weak_from_this());
  }
  e->frame = frame_;
  e->drawn = true;
  return &e->copy;
}

ScaledCopy ScaledCopies::takePending(const Key& key) {
  auto p = pending_.find(key);
  if (p == pending_.end()) return {};
  std::vector<Job> notBegun;
  {
    std::lock_guard lock(mutex_);
    for (auto job = queue_.begin(); job != queue_.end();)
      if (job->key == key) {
        notBegun.push_back(std::move(*job));
        job = queue_.erase(job);
      } else {
        ++job;
      }
  }
  for (const Job& job : notBegun) job.making->filter.filter(job.from, job.to);
  if (!notBegun.empty()) bandsDone(*p->second.making, notBegun.size(), true);
  ScaledCopy copy = p->second.made.get();
  pending_.erase(p);
  return copy;
}

void ScaledCopies::prepare(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key = keyOf(texture, source, w, h);
  if (entries_.contains(key) || pending_.contains(key) || !texture.surface()) return;
  auto making = std::make_shared<Making>(texture.surface(), source, w, h, texture.runs().box);
  const int rows = making->filter.rows();
  if (rows == 0) return;
  const int bands =
      static_cast<std::size_t>(rows) * making->filter.rowPixels() >= kBandPixels ? std::min<int>(kWorkers, rows) : 1;
  making->left = static_cast<std::size_t>(bands);
  pending_.emplace(key, Pending{making->made.get_future(), making, texture.shared_from_this()});
  {
    std::lock_guard lock(mutex_);
    for (int b = 0; b < bands; ++b) queue_.push_back({key, making, rows * b / bands, rows * (b + 1) / bands});
  }
  wake_.notify_all();
  if (workers_.empty())
    for (unsigned i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
}

void ScaledCopies::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.making->filter.filter(job.from, job.to);
    bandsDone(*job.making, 1, false);
  }
}

void ScaledCopies::bandsDone(Making& making, std::size_t count, bool drawingThread) {
  {
    std::lock_guard lock(mutex_);
    if ((making.left -= count) > 0) return;
  }
  making.made.set_value(measured(making.filter.take(), drawingThread));
}

ScaledCopies::Entry& ScaledCopies::keep(const Key& key, ScaledCopy copy, std::weak_ptr<const Texture> texture) {
  Entry& e = entries_[key];
  bytes_ += surfaceBytes(copy.surface);
  e.copy = std::move(copy);
  e.texture = std::move(texture);
  e.frame = frame_;
  return e;
}

}  // namespace engine
