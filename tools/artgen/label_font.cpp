#include "tools/artgen/label_font.hpp"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <fstream>
#include <stdexcept>

namespace artgen {
namespace {

LabelFont chosen{"DejaVu Sans", true};

// fontconfig always answers with some font: the family is there only when the answer is that family.
bool installed(const char* family) {
  bool found = false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      found = strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

void chooseLabelFont(const std::filesystem::path& fontsDir) {
  if (!FcInit()) return;
  if (std::filesystem::is_directory(fontsDir))
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(fontsDir.c_str()));
  if (installed("Fredoka One")) chosen = {"Fredoka One", false};
}

const LabelFont& labelFont() { return chosen; }

void writeLabelFontRecord(const std::filesystem::path& outDir) {
  std::filesystem::create_directories(outDir);
  std::ofstream out(outDir / "label_font.txt");
  out << chosen.family << '\n';
  if (!out) throw std::runtime_error("cannot write " + (outDir / "label_font.txt").string());
}

}  // namespace artgen
