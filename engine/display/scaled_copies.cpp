#include "engine/display/scaled_copies.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/display/filtered_scale.hpp"

namespace engine {
namespace {

constexpr unsigned kWorkers = 3;

std::size_t surfaceBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

bool done(const std::future<ScaledCopy>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

SDL_Rect sourceOf(const std::tuple<std::uint64_t, int, int, int, int, int, int>& key) {
  return {std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
}

ScaledCopy made(SDL_Surface* pixels, const SDL_Rect& source, int w, int h, const PixelBox& content, bool oneThread) {
  const FilteredPart part = filteredPart(pixels, source, w, h, content, oneThread);
  return part.surface ? ScaledCopy{part.surface, measureRuns(part.surface), part.x, part.y} : ScaledCopy{};
}

}  // namespace

ScaledCopies::~ScaledCopies() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Job& job : queue_) job.made.set_value({});
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  for (auto& [key, p] : pending_)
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
    if (!copy.surface) copy = made(texture.surface(), source, w, h, texture.runs().box, false);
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
  {
    std::lock_guard lock(mutex_);
    for (auto job = queue_.begin(); job != queue_.end(); ++job)
      if (job->key == key) {
        job->made.set_value({});
        queue_.erase(job);
        break;
      }
  }
  ScaledCopy copy = p->second.made.get();
  pending_.erase(p);
  return copy;
}

void ScaledCopies::prepare(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key = keyOf(texture, source, w, h);
  if (entries_.contains(key) || pending_.contains(key) || !texture.surface()) return;
  Job job{key, texture.surface(), texture.runs().box, {}};
  pending_.emplace(key, Pending{job.made.get_future(), texture.shared_from_this()});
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
    job.made.set_value(made(job.pixels, sourceOf(job.key), std::get<5>(job.key), std::get<6>(job.key), job.content, true));
  }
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
