#pragma once
#include <filesystem>

namespace artgen {

// Synthesises every sound the game loads into outDir (the game names most of them under "audio/").
void writeSounds(const std::filesystem::path& outDir);

}  // namespace artgen
