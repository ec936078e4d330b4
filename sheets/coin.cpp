#include "sheets/sheet_packer.hpp"

namespace sheets {

// The coin turns edge-on, down to 12 units, and back.
const SheetModule& coin() {
  static const SheetModule module = pack({
      .name = "coin",
      .framePrefix = "MonedaOVNIrojo/",
      .sourceWidth = 45,
      .sourceHeight = 45,
      .sheetWidth = 148,
      .sheetHeight = 52,
      .rows = {{{44, 44, 0, 0}, {36, 44, 8, 0}, {12, 44, 16, 0}, {36, 44, 2, 0}}},
  });
  return module;
}

}  // namespace sheets
