#include "app/asset_folder.hpp"

#include <system_error>

#include "shell/asset_list.hpp"

namespace app {
namespace {

// What `folder` lacks of the game's files, in a few words; empty when it holds them all.
std::string lacking(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return "no such folder";
  for (const std::string& file : assets::files())
    if (!std::filesystem::is_regular_file(folder / file, error)) return "no \"" + file + "\"";
  return {};
}

}  // namespace

std::vector<std::filesystem::path> assetFolders(const char* named, const std::filesystem::path& programFolder) {
  if (named) return {named};
  return {programFolder / GLOMBLE_BUILD_ASSETS, (programFolder / GLOMBLE_INSTALLED_ASSETS).lexically_normal()};
}

AssetSearch findAssets(const std::vector<std::filesystem::path>& folders) {
  std::string looked;
  for (const std::filesystem::path& folder : folders) {
    const std::string lack = lacking(folder);
    if (lack.empty()) return {.found = folder};
    looked += (looked.empty() ? "\"" : ", \"") + folder.string() + "\" (" + lack + ")";
  }
  return {.problem = "the game's art and sounds were not found; looked in " + looked +
                     ". Set GLOMBLE_ASSET_DIR to the folder that holds them, or build them (the \"assets\" target)"};
}

}  // namespace app
