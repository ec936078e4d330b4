#pragma once
#include <span>
#include <string>
#include <string_view>

// Every file the game loads, by its name under the asset folder.
namespace assets {

// Size in content units, the pixel size of the normal image; the "@2x" twin has twice as many pixels each way.
struct ImageAsset {
  std::string file;
  int width = 0, height = 0;
};

std::span<const ImageAsset> images();
std::span<const std::string_view> sounds();

// "pause.png" -> "pause@2x.png".
std::string doubleResolutionName(std::string_view file);

}  // namespace assets
