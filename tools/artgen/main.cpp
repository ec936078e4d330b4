#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/label_font.hpp"
#include "tools/artgen/montage.hpp"
#include "tools/artgen/program_icon.hpp"
#include "tools/artgen/render.hpp"
#include "tools/artgen/sounds.hpp"

namespace {

int usage() {
  std::fputs("usage: artgen [--out DIR] [--contact-sheet FILE.png] [--icon FILE.png]\n"
             "       artgen --montage FILE.png [--columns N] PICTURE.png...\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir;
  std::filesystem::path contactSheet;
  std::filesystem::path montage;
  std::filesystem::path icon;
  int columns = 4;
  std::vector<std::filesystem::path> pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!montage.empty() && !arg.starts_with("--")) {
      pictures.emplace_back(arg);
      continue;
    }
    if (i + 1 >= argc) return usage();
    if (arg == "--out") {
      outDir = argv[++i];
    } else if (arg == "--contact-sheet") {
      contactSheet = argv[++i];
    } else if (arg == "--icon") {
      icon = argv[++i];
    } else if (arg == "--montage") {
      montage = argv[++i];
    } else if (arg == "--columns") {
      columns = std::atoi(argv[++i]);
    } else {
      return usage();
    }
  }
  if (outDir.empty() && contactSheet.empty() && montage.empty() && icon.empty()) return usage();
  try {
    artgen::chooseLabelFont(outDir / "fonts");
    if (!outDir.empty()) {
      artgen::writeLabelFontRecord(outDir);
      artgen::writeImages(outDir);
      artgen::writeSounds(outDir);
    }
    if (!contactSheet.empty()) artgen::writeContactSheet(contactSheet);
    if (!montage.empty()) artgen::writeMontage(montage, pictures, columns);
    if (!icon.empty()) artgen::writeProgramIcon(icon);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
