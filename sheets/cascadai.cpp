#include <vector>

#include "sheets/sheet_packer.hpp"

namespace sheets {

// A wide fall that fills the same box in every frame; only the water inside it moves.
const SheetModule& cascadai() {
  const std::vector<Piece> row(8, Piece{.width = 233, .height = 599, .offsetX = 10, .offsetY = 5, .frames = 1});
  static const SheetModule module = pack({
      .name = "cascadai",
      .framePrefix = "CascadaIzq2850_",
      .nameDigits = 5,
      .sourceWidth = 253,
      .sourceHeight = 609,
      .sheetWidth = 1882,
      .sheetHeight = 1804,
      .margin = 2,
      .rows = {row, row, row},
  });
  return module;
}

}  // namespace sheets
