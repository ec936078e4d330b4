#include "sheets/sheet_packer.hpp"

namespace sheets {

// The comet grows as it crosses from the top right to the bottom left of its frame; the last
// nineteen frames share one empty corner while it is out of view.
const SheetModule& cometa() {
  static const SheetModule module = pack({
      .name = "cometa",
      .framePrefix = "cometa/",
      .sourceWidth = 226,
      .sourceHeight = 230,
      .sheetWidth = 848,
      .sheetHeight = 256,
      .rows = {{{22, 22, 204, 14}, {25, 25, 197, 18}, {29, 29, 190, 23}, {32, 32, 184, 27}, {36, 36, 177, 31},
                {39, 39, 170, 36}, {42, 42, 163, 40}, {46, 46, 156, 44}, {49, 49, 150, 49}, {53, 53, 143, 53},
                {56, 56, 136, 57}},
               {{59, 59, 129, 62}, {62, 62, 122, 66}, {65, 65, 116, 70}, {68, 68, 109, 75}, {72, 72, 102, 79},
                {75, 75, 95, 83}, {78, 78, 88, 88}, {81, 81, 82, 92}, {84, 84, 75, 96}},
               {{86, 86, 68, 101}, {84, 88, 61, 105}, {82, 90, 54, 109}, {80, 90, 48, 114}, {76, 90, 41, 118},
                {72, 90, 34, 122}, {68, 90, 27, 127}, {64, 90, 20, 131}, {62, 90, 14, 135}, {62, 90, 7, 140},
                {62, 86, 0, 144}},
               {{.width = 2, .height = 2, .offsetX = 0, .offsetY = 0, .frames = 19}}},
  });
  return module;
}

}  // namespace sheets
