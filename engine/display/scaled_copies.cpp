#include "engine/display/scaled_copies.hpp"

#include <SDL.h>

#include <chrono>

#include "engine/display/filtered_scale.hpp"

namespace engine {
namespace {

constexpr unsigned kWorkers = 3;

std::size_t surfaceBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

bool done(const std::future<SDL_Surface*>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

SDL_Rect sourceOf(const std::tuple<std::uint64_t, int, int, int, int, int, int>& key) {
  return {std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
}

}  // namespace

ScaledCopies::~ScaledCopies() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Job& job : queue_) job.made.set_value(nullptr);
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  for (auto& [key, made] : pending_)
    if (SDL_Surface* s = made.get()) SDL_FreeSurface(s);
  for (auto& [key, e] : entries_) SDL_FreeSurface(e.copy.surface);
}

ScaledCopies::Key ScaledCopies::keyOf(const Texture& texture, const SDL_Rect& source, int w, int h) {
  return {texture.id, source.x, source.y, source.w, source.h, w, h};
}

void ScaledCopies::newFrame() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!done(it->second)) {
      ++it;
      continue;
    }
    if (SDL_Surface* copy = it->second.get()) keep(it->first, copy);
    it = pending_.erase(it);
  }
  ++frame_;
}

const ScaledCopy* ScaledCopies::get(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key = keyOf(texture, source, w, h);
  if (auto it = entries_.find(key); it != entries_.end()) {
    uses_.splice(uses_.begin(), uses_, it->second.use);
    it->second.frame = frame_;
    return &it->second.copy;
  }
  SDL_Surface* copy = nullptr;
  if (auto it = pending_.find(key); it != pending_.end()) {
    {
      std::lock_guard lock(mutex_);
      for (auto job = queue_.begin(); job != queue_.end(); ++job)
        if (job->key == key) {
          job->made.set_value(nullptr);
          queue_.erase(job);
          break;
        }
    }
    copy = it->second.get();
    pending_.erase(it);
  }
  if (!copy) copy = filteredCopy(texture.surface(), source, w, h);
  return copy ? keep(key, copy) : nullptr;
}

void ScaledCopies::prepare(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key = keyOf(texture, source, w, h);
  if (entries_.contains(key) || pending_.contains(key) || !texture.surface()) return;
  Job job{key, texture.shared_from_this(), texture.surface(), {}};
  pending_.emplace(key, job.made.get_future());
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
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
    const SDL_Rect source = sourceOf(job.key);
    job.made.set_value(filteredCopy(job.pixels, source, std::get<5>(job.key), std::get<6>(job.key), true));
  }
}

const ScaledCopy* ScaledCopies::keep(const Key& key, SDL_Surface* copy) {
  uses_.push_front(key);
  Entry& e = entries_[key];
  e.copy = {copy, measureRuns(copy)};
  e.use = uses_.begin();
  e.frame = frame_;
  bytes_ += surfaceBytes(copy);
  evict();
  return &entries_.find(key)->second.copy;
}

void ScaledCopies::evict() {
  while (bytes_ > limit_ && !uses_.empty()) {
    auto it = entries_.find(uses_.back());
    if (it->second.frame == frame_) return;  // everything older is gone: the rest is this frame's
    bytes_ -= surfaceBytes(it->second.copy.surface);
    SDL_FreeSurface(it->second.copy.surface);
    entries_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace engine
