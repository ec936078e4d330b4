#pragma once
#include <filesystem>

#include "shell/asset_list.hpp"
#include "tools/artgen/draw.hpp"

namespace artgen {

// A PNG file, with the folders it lies in.
void save(const Surface& surface, const std::filesystem::path& path);

// The image at `scale` times the pixels it is shown at.
Surface render(const assets::ImageAsset& image, int scale);

// Writes every image of the asset list and its "@2x" twin under outDir, several at a time.
void writeImages(const std::filesystem::path& outDir);

// One page showing every image at a reviewable size, each with its name.
void writeContactSheet(const std::filesystem::path& file);

}  // namespace artgen
