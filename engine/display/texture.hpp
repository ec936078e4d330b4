#pragma once
#include <functional>
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

// A loaded image: its pixels on the renderer and its natural size in content units
// ("@2x" files count half their pixels).
struct Texture {
  // The pixels on the renderer: an image known by its size alone is decoded here, at its first draw.
  SDL_Texture* pixels() const;

  mutable SDL_Texture* sdl = nullptr;
  mutable std::function<SDL_Texture*()> decode;  // set until the pixels are made
  int pixelWidth = 0, pixelHeight = 0;
  double width = 0, height = 0;
  bool placeholder = false;  // the file was missing: drawn as a magenta box
  std::string file;
  ~Texture();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
