#pragma once
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// The files a run writes for whoever runs it (screenshots, dumps), every write and the close checked:
// a full disk must not leave a cut file that looks written. Empty on success, else what failed.
std::string writeOutputFile(const std::string& file, std::string_view bytes);
// The surface as a PNG file.
std::string writePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace engine
