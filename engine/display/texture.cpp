#include "engine/display/texture.hpp"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {

std::atomic<std::uint64_t> g_nextTextureId{1};

// The format SDL_CreateTextureFromSurface gives a surface on the software renderer: its own when the renderer
// takes it, else the first that has (or lacks) alpha as the surface does.
Uint32 softwareTextureFormat(const SDL_Surface* s) {
  switch (s->format->format) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_RGB565:
    case SDL_PIXELFORMAT_RGB555:
      // A colour key has to become real alpha, so a keyed surface goes on to the choice below even
      // in a listed format.
      if (!SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return s->format->format;
      break;
    default:
      break;
  }
  // An 8-bit palette image has no alpha mask, so its colour key or a palette entry with alpha
  // below 255 decides.
  bool alpha = s->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(s));
  if (const SDL_Palette* p = s->format->palette)
    for (int i = 0; i < p->ncolors; ++i) alpha = alpha || p->colors[i].a != 255;
  return alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
}

// The image turned a quarter clockwise: its left column becomes the top row. Takes the surface.
SDL_Surface* turnedClockwise(SDL_Surface* s) {
  // Width and height swap: a source 3 wide and 2 high gives 2 by 3, whose top left pixel comes
  // from source row 2 - 1 - 0 = 1, column 0.
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, s->h, s->w, s->format->BitsPerPixel, s->format->format);
  if (t) {
    const int bytes = s->format->BytesPerPixel;
    SDL_LockSurface(s);
    for (int y = 0; y < t->h; ++y)
      for (int x = 0; x < t->w; ++x)
        std::memcpy(static_cast<Uint8*>(t->pixels) + y * t->pitch + x * bytes,
                    static_cast<const Uint8*>(s->pixels) + (s->h - 1 - x) * s->pitch + y * bytes, bytes);
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  return t;
}

}  // namespace

ReadyPixels readyPixels(SDL_Surface* decoded, bool forSoftware, bool turned) {
  if (!decoded) return {};
  SDL_Surface* own = decoded;
  const Uint32 format = softwareTextureFormat(decoded);
  if (format != decoded->format->format) {
    own = SDL_ConvertSurfaceFormat(decoded, format, 0);
    SDL_FreeSurface(decoded);
    if (!own) return {};
  }
  if (turned && !(own = turnedClockwise(own))) return {};
  ReadyPixels ready{own, {}};
  // Measured last, so the runs describe the rows as converted and turned.
  if (forSoftware) ready.runs = measureRuns(own);
  return ready;
}

Texture::Texture() : id(g_nextTextureId++) {}

Texture::~Texture() {
  if (sdl_) SDL_DestroyTexture(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture::deferDecoding(std::function<ReadyPixels()> decode, std::function<bool()> ready, SDL_Renderer* renderer,
                            bool keepInMemory) {
  decode_ = std::move(decode);
  ready_ = std::move(ready);
  renderer_ = renderer;
  keepInMemory_ = keepInMemory;
}

void Texture::adopt(SDL_Surface* decoded, SDL_Renderer* renderer, bool keepInMemory) {
  adopt(readyPixels(decoded, keepInMemory), renderer, keepInMemory);
}

void Texture::adopt(ReadyPixels pixels, SDL_Renderer* renderer, bool keepInMemory) {
  decode_ = nullptr;
  ready_ = nullptr;
  renderer_ = renderer;
  keepInMemory_ = keepInMemory;
  if (!pixels.surface) return;
  if (keepInMemory) {
    runs_ = std::move(pixels.runs);
    surface_ = pixels.surface;
    return;
  }
  sdl_ = renderer ? SDL_CreateTextureFromSurface(renderer, pixels.surface) : nullptr;
  if (sdl_) {
    SDL_SetTextureBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl_, SDL_ScaleModeLinear);  // the GPU filters what it draws scaled
  }
  SDL_FreeSurface(pixels.surface);
}

const Texture& Texture::decodedNow() const {
  if (decode_) {
    // Moved out first, so a nested call during decoding finds nothing pending instead of decoding
    // again.
    auto decode = std::move(decode_);
    decode_ = nullptr;
    const_cast<Texture*>(this)->adopt(decode(), renderer_, keepInMemory_);
  }
  return *this;
}

SDL_Surface* Texture::surface() const { return decodedNow().surface_; }

SDL_Texture* Texture::pixels() const {
  decodedNow();
  if (!sdl_ && surface_ && renderer_) {
    sdl_ = SDL_CreateTextureFromSurface(renderer_, surface_);
    if (sdl_) SDL_SetTextureBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  }
  return sdl_;
}

const Texture* Texture::twin() const {
  if (!twin_ && loadTwin_) {
    twin_ = loadTwin_();
    loadTwin_ = nullptr;
  }
  return twin_ && !twin_->placeholder && twin_->ready() ? twin_.get() : nullptr;
}

std::size_t Texture::bytes() const {
  std::size_t total = 0;
  if (surface_) total += static_cast<std::size_t>(surface_->pitch) * surface_->h;
  // The texture is counted at four bytes a pixel: 100 by 50 gives 20000.
  if (sdl_) total += static_cast<std::size_t>(pixelWidth) * pixelHeight * 4;
  return total;
}

}  // namespace engine
