#include "sheets/sheet_packer.hpp"

namespace sheets {

// The crown sways about the trunk: its box widens, drifts sideways and dips a little.
const SheetModule& arboli() {
  static const SheetModule module = pack({
      .name = "arboli",
      .framePrefix = "Arbolizquierda/",
      .sourceWidth = 276,
      .sourceHeight = 150,
      .sheetWidth = 4056,
      .sheetHeight = 160,
      .rows = {{{260, 150, 8, 0}, {261, 150, 9, 0}, {262, 150, 9, 0}, {264, 150, 9, 0}, {267, 149, 7, 1},
                {269, 148, 6, 2}, {271, 147, 4, 3}, {272, 147, 3, 3}, {272, 146, 1, 4}, {271, 146, 1, 4},
                {269, 146, 1, 4}, {267, 147, 2, 3}, {264, 147, 3, 3}, {262, 148, 5, 2}, {261, 149, 6, 1}}},
  });
  return module;
}

}  // namespace sheets
