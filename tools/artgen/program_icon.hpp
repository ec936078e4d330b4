#pragma once
#include <filesystem>

namespace artgen {

// The icon a desktop shows for the game: the morp on a patch of sky and grass, 256 pixels square.
void writeProgramIcon(const std::filesystem::path& file);

}  // namespace artgen
