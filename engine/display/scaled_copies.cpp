/*
 * Stretches a texture's source rectangle to a drawn size once, then hands the same surface back
 * for later calls with the same key. A map owns the copies and a list orders their keys by use,
 * each entry holding its own place in the list. get() moves a hit to the front; on a miss it makes
 * a copy, adds its bytes to the running total and lets evict() drop keys from the back.
 */
#include "engine/display/scaled_copies.hpp"

#include <SDL.h>

namespace engine {
namespace {

std::size_t surfaceBytes(const SDL_Surface* s) { return static_cast<std::size_t>(s->pitch) * s->h; }

}  // namespace

ScaledCopies::~ScaledCopies() {
  for (auto& [key, e] : entries_) SDL_FreeSurface(e.copy.surface);
}

const ScaledCopy* ScaledCopies::get(const Texture& texture, SDL_Surface* pixels, int srcX, int srcY, int srcW, int srcH,
                                    int w, int h) {
  const Key key{texture.id, srcX, srcY, srcW, srcH, w, h};
  if (auto it = entries_.find(key); it != entries_.end()) {
    // splice moves the node itself, so the iterator kept in `use` stays valid.
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return &it->second.copy;
  }
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, pixels->format->format);
  if (!copy) return nullptr;
  // The stretch SDL's software renderer makes of a scaled copy: no blending, no modulation, nearest pixels.
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  SDL_GetSurfaceBlendMode(pixels, &blend);
  SDL_GetSurfaceColorMod(pixels, &r, &g, &b);
  SDL_GetSurfaceAlphaMod(pixels, &a);
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(pixels, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(pixels, 255);
  SDL_Rect src{srcX, srcY, srcW, srcH};
  const bool made = SDL_BlitScaled(pixels, &src, copy, nullptr) == 0;
  // The source surface gets its modes back before `made` is tested, so a failed stretch restores
  // them too.
  SDL_SetSurfaceBlendMode(pixels, blend);
  SDL_SetSurfaceColorMod(pixels, r, g, b);
  SDL_SetSurfaceAlphaMod(pixels, a);
  if (!made) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  uses_.push_front(key);
  Entry& e = entries_[key];
  e.copy = {copy, measureRuns(copy)};
  e.use = uses_.begin();
  bytes_ += surfaceBytes(copy);
  evict();
  return &entries_.find(key)->second.copy;
}

void ScaledCopies::evict() {
  // The copy just made stays, whatever its size.
  while (bytes_ > limit_ && uses_.size() > 1) {
    // The key is read from the list's last node, so the lookup comes before pop_back().
    auto it = entries_.find(uses_.back());
    bytes_ -= surfaceBytes(it->second.copy.surface);
    SDL_FreeSurface(it->second.copy.surface);
    entries_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace engine
