#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the art and sounds are looked for, in turn: only the folder GLOMBLE_ASSET_DIR names when it is set;
// else the build tree's asset folder beside the program, then the data folder of the prefix it is installed
// under (both relative to `programFolder`, so a moved tree works as well).
std::vector<std::filesystem::path> assetFolders(const char* named, const std::filesystem::path& programFolder);

struct AssetSearch {
  std::optional<std::filesystem::path> found;
  std::string problem;  // when none was found: one line, every folder looked in and what it lacks
};

// The first folder that holds every image and sound the game loads.
AssetSearch findAssets(const std::vector<std::filesystem::path>& folders);

}  // namespace app
