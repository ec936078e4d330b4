#include "sheets/sheet_packer.hpp"

namespace sheets {

// The frost glints: in the trimmed frames no sparkle reaches the frame's edges.
const SheetModule& comidahielo() {
  constexpr Piece kFull{.width = 46, .height = 46, .offsetX = 0, .offsetY = 0, .frames = 1};
  static const SheetModule module = pack({
      .name = "comidahielo",
      .framePrefix = "Comidahielo90px13frames/",
      .sourceWidth = 46,
      .sourceHeight = 46,
      .sheetWidth = 648,
      .sheetHeight = 56,
      .rows = {{{45, 45, 1, 1}, {45, 45, 1, 1}, kFull, kFull, {44, 45, 1, 1}, kFull, kFull, {45, 45, 1, 1}, kFull,
                kFull, {45, 45, 1, 1}, kFull, kFull}},
  });
  return module;
}

}  // namespace sheets
