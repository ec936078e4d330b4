#pragma once
#include <filesystem>
#include <vector>

namespace artgen {

// Lays pictures out on one page in rows of `columns`, each shrunk to the same width and captioned with its
// file name: the game's screenshots side by side.
void writeMontage(const std::filesystem::path& file, const std::vector<std::filesystem::path>& pictures, int columns);

}  // namespace artgen
