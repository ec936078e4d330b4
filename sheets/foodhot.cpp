#include "sheets/sheet_packer.hpp"

namespace sheets {

// The flames flicker: in the trimmed frames they stay inside the frame's edges.
const SheetModule& foodhot() {
  constexpr Piece kFull{.width = 46, .height = 46, .offsetX = 0, .offsetY = 0, .frames = 1};
  static const SheetModule module = pack({
      .name = "foodhot",
      .framePrefix = "ComidaFuego90px13frames/",
      .sourceWidth = 46,
      .sourceHeight = 46,
      .sheetWidth = 640,
      .sheetHeight = 56,
      .rows = {{{42, 44, 2, 2}, kFull, kFull, {44, 44, 1, 2}, kFull, kFull, {44, 45, 1, 1}, kFull, kFull,
                {44, 44, 1, 2}, {44, 45, 1, 1}, kFull, {44, 44, 1, 2}}},
  });
  return module;
}

}  // namespace sheets
