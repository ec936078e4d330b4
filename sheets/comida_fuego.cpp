#include <vector>

#include "sheets/sheet_packer.hpp"

namespace sheets {

// The hot food at a finer flicker: 24 full frames in two rows.
const SheetModule& comidaFuego() {
  const std::vector<Piece> row(12, Piece{.width = 46, .height = 46, .offsetX = 0, .offsetY = 0, .frames = 1});
  static const SheetModule module = pack({
      .name = "comidaFuego",
      .framePrefix = "comidaFuego/",
      .sourceWidth = 46,
      .sourceHeight = 46,
      .sheetWidth = 604,
      .sheetHeight = 104,
      .rows = {row, row},
  });
  return module;
}

}  // namespace sheets
