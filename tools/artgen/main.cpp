#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "tools/artgen/render.hpp"
#include "tools/artgen/sounds.hpp"

namespace {

int usage() {
  std::fputs("usage: artgen [--out DIR] [--contact-sheet FILE.png]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir;
  std::filesystem::path contactSheet;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--out") {
      outDir = argv[++i];
    } else if (arg == "--contact-sheet") {
      contactSheet = argv[++i];
    } else {
      return usage();
    }
  }
  if (outDir.empty() && contactSheet.empty()) return usage();
  try {
    if (!outDir.empty()) {
      artgen::writeImages(outDir);
      artgen::writeSounds(outDir);
    }
    if (!contactSheet.empty()) artgen::writeContactSheet(contactSheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
