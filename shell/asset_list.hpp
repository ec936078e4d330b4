#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every file the game loads, by its name under the asset folder.
namespace assets {

// The size the scenes give an image, in content units, and how much larger they show it at most at the design size
// (1425 x 900, one pixel to a unit): its normal file has as many pixels as it is shown at, so that it is never
// enlarged there; the "@2x" twin has twice as many each way.
struct ImageAsset {
  std::string file;
  int width = 0, height = 0;
  double shown = 1;
  int pixelWidth() const;
  int pixelHeight() const;
};

std::span<const ImageAsset> images();
std::span<const std::string_view> sounds();
// The names of every image and sound, in that order.
std::vector<std::string> files();

// "pause.png" -> "pause@2x.png".
std::string doubleResolutionName(std::string_view file);

}  // namespace assets
