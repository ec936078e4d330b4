#pragma once
#include <utility>

// The virtual screen the platform sets up before any scene: the content area and double-resolution art.
namespace config {

// The content area in landscape (width, height) for a screen of the given size in pixels, either way round.
std::pair<int, int> contentArea(int pixelWidth, int pixelHeight);

inline constexpr double kDoubleResolutionScale = 1.3;  // "@2x" files from this many pixels per unit

}  // namespace config
