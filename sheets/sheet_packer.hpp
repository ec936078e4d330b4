#pragma once
#include <string>
#include <vector>

#include "sheets/sheet_module.hpp"

namespace sheets {

// One picture of the packed image: its box inside the untrimmed frame, shown by `frames` frames in a row.
struct Piece {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  int frames = 1;
};

struct PackedSheet {
  std::string name;
  std::string framePrefix;  // frame N is named framePrefix + (N - 1) in `nameDigits` digits
  int nameDigits = 4;
  int sourceWidth = 0, sourceHeight = 0;
  int sheetWidth = 0, sheetHeight = 0;
  int margin = 4;  // before the first frame, between neighbours and between rows
  std::vector<std::vector<Piece>> rows;
};

// Lays the pieces out in rows from (margin, margin), each row as high as its highest piece.
SheetModule pack(const PackedSheet& packed);

}  // namespace sheets
