#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/pixel_runs.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Decoded pixels made ready for a texture: in the format the software renderer would give them, with their runs
// when they are for software drawing, turned a quarter clockwise if asked. Safe to make on any thread; takes the
// decoded surface (null: none).
struct ReadyPixels {
  SDL_Surface* surface = nullptr;
  PixelRuns runs;
};
ReadyPixels readyPixels(SDL_Surface* decoded, bool forSoftware, bool turned = false);

// A loaded image: its pixels and its natural size in content units ("@2x" files count half their pixels).
// For a software target the pixels stay in memory, in the format the software renderer would give its texture,
// and drawing copies from them; a texture on the renderer is made from them the first time a draw needs one.
// A GPU renderer gets the texture at once and keeps no copy.
class Texture : public std::enable_shared_from_this<Texture> {
public:
  Texture();
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The pixels in memory; null for a placeholder and on a GPU renderer. An image known by its size alone is
  // decoded here, at its first draw.
  SDL_Surface* surface() const;
  // The pixels on the renderer.
  SDL_Texture* pixels() const;

  // Takes the decoded pixels (null: nothing to show) for `renderer`; `keepInMemory` for software drawing.
  void adopt(SDL_Surface* decoded, SDL_Renderer* renderer, bool keepInMemory);
  void adopt(ReadyPixels pixels, SDL_Renderer* renderer, bool keepInMemory);
  // Until the first draw: what gives the pixels (ready for `keepInMemory`), and whether it can give them at once.
  void deferDecoding(std::function<ReadyPixels()> decode, std::function<bool()> ready, SDL_Renderer* renderer,
                     bool keepInMemory);
  // Whether the pixels are there without waiting for a decode.
  bool ready() const { return !ready_ || ready_(); }
  std::size_t bytes() const;

  // The same image at twice the resolution, for drawing it enlarged well past its own pixels: loaded by `load` at
  // the first ask, and given only once it is ready (null before, and for an image without one).
  void setTwin(std::function<std::shared_ptr<Texture>()> load) { loadTwin_ = std::move(load); }
  const Texture* twin() const;

  const std::uint64_t id;  // never reused: caches of what was drawn from a texture are keyed by it
  int pixelWidth = 0, pixelHeight = 0;
  double width = 0, height = 0;
  bool placeholder = false;  // the file was missing: drawn as a magenta box
  std::string file;
  // The file the pixels are decoded from (a twin's own), turned a quarter clockwise if `turned`; empty for a text.
  std::string path;
  bool turned = false;
  // Known once decoded: where the pixels are opaque, partly transparent or fully (for software drawing).
  const PixelRuns& runs() const { return decodedNow().runs_; }
  bool opaque() const { return runs().opaque; }

private:
  const Texture& decodedNow() const;
  mutable std::function<ReadyPixels()> decode_;
  std::function<bool()> ready_;
  mutable std::function<std::shared_ptr<Texture>()> loadTwin_;
  mutable std::shared_ptr<Texture> twin_;
  mutable SDL_Renderer* renderer_ = nullptr;
  mutable bool keepInMemory_ = false;
  mutable SDL_Surface* surface_ = nullptr;
  mutable SDL_Texture* sdl_ = nullptr;
  mutable PixelRuns runs_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
