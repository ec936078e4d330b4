#include "tools/artgen/label_font.hpp"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <stdexcept>

#include "engine/platform/system_font.hpp"

namespace artgen {
namespace {

LabelFont chosen{"DejaVu Sans", true};

}  // namespace

void chooseLabelFont(const std::filesystem::path& fontsDir) {
  if (!FcInit()) return;
  if (std::filesystem::is_directory(fontsDir))
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(fontsDir.c_str()));
  // The game's own choice, so that the art's words and the game's texts are one family.
  chosen = {engine::systemFont(), engine::systemFontIsFallback()};
}

const LabelFont& labelFont() { return chosen; }

void writeLabelFontRecord(const std::filesystem::path& outDir) {
  std::filesystem::create_directories(outDir);
  std::ofstream out(outDir / "label_font.txt");
  out << chosen.family << '\n';
  if (!out) throw std::runtime_error("cannot write " + (outDir / "label_font.txt").string());
}

}  // namespace artgen
