#include "engine/display/scaled_copies.hpp"

#include <SDL.h>

#include "engine/display/filtered_scale.hpp"

namespace engine {
namespace {

std::size_t surfaceBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

// A texture of the software renderer holds pixels of its own.
std::size_t copyBytes(const ScaledCopy& c) { return surfaceBytes(c.surface) * (c.texture ? 2 : 1); }

}  // namespace

ScaledCopies::~ScaledCopies() {
  for (auto& [key, e] : entries_) release(e.copy);
}

void ScaledCopies::release(ScaledCopy& copy) {
  if (copy.texture) SDL_DestroyTexture(copy.texture);
  SDL_FreeSurface(copy.surface);
}

ScaledCopy* ScaledCopies::get(const Texture& texture, const SDL_Rect& source, int w, int h) {
  const Key key{texture.id, source.x, source.y, source.w, source.h, w, h};
  if (auto it = entries_.find(key); it != entries_.end()) {
    uses_.splice(uses_.begin(), uses_, it->second.use);
    it->second.frame = frame_;
    return &it->second.copy;
  }
  SDL_Surface* copy = filteredCopy(texture.surface(), source, w, h);
  if (!copy) return nullptr;
  uses_.push_front(key);
  Entry& e = entries_[key];
  e.copy = {copy, measureRuns(copy), nullptr};
  e.use = uses_.begin();
  e.frame = frame_;
  bytes_ += surfaceBytes(copy);
  evict();
  return &entries_.find(key)->second.copy;
}

SDL_Texture* ScaledCopies::textureOf(ScaledCopy& copy, SDL_Renderer* renderer) {
  if (!copy.texture) {
    copy.texture = SDL_CreateTextureFromSurface(renderer, copy.surface);
    if (!copy.texture) return nullptr;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    bytes_ += surfaceBytes(copy.surface);
  }
  return copy.texture;
}

void ScaledCopies::evict() {
  while (bytes_ > limit_ && !uses_.empty()) {
    auto it = entries_.find(uses_.back());
    if (it->second.frame == frame_) return;  // everything older is gone: the rest is this frame's
    bytes_ -= copyBytes(it->second.copy);
    release(it->second.copy);
    entries_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace engine
