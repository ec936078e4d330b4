#pragma once
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// The files a run writes for whoever runs it (screenshots, dumps): written beside their place and renamed
// into it once whole, every write and the close checked, so a full disk leaves no cut file that looks
// written (nor an empty one). A link, a device or a pipe is written through instead. Empty on success,
// else what failed.
std::string writeOutputFile(const std::string& file, std::string_view bytes);
// The surface as a PNG file.
std::string writePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace engine
