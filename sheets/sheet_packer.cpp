/*
 * Computes a sheet's frame table from piece sizes alone, so no positions need to be written down.
 * Pieces are walked row by row, each placed just past the one before, and the finished frames are
 * then named in order. The given sheet size is copied, not checked against the layout.
 */
#include "sheets/sheet_packer.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace sheets {

namespace {

engine::SheetFrame frameOf(const Piece& piece, int x, int y, const PackedSheet& packed) {
  engine::SheetFrame frame{.x = x, .y = y, .width = piece.width, .height = piece.height};
  // A piece as large as the untrimmed frame is a full frame and carries no trim data.
  frame.trimmed = piece.width != packed.sourceWidth || piece.height != packed.sourceHeight;
  if (frame.trimmed) {
    frame.offsetX = piece.offsetX;
    frame.offsetY = piece.offsetY;
    frame.sourceWidth = packed.sourceWidth;
    frame.sourceHeight = packed.sourceHeight;
  }
  return frame;
}

}  // namespace

SheetModule pack(const PackedSheet& packed) {
  SheetModule module{.name = packed.name, .sheet = {}, .frameIndex = {}};
  module.sheet.sheetWidth = packed.sheetWidth;
  module.sheet.sheetHeight = packed.sheetHeight;
  int y = packed.margin;
  for (const std::vector<Piece>& row : packed.rows) {
    int x = packed.margin;
    int rowHeight = 0;
    for (const Piece& piece : row) {
      const engine::SheetFrame frame = frameOf(piece, x, y, packed);
      // A piece with 19 frames adds 19 equal entries but takes up room in the image once.
      module.sheet.frames.insert(module.sheet.frames.end(), static_cast<std::size_t>(piece.frames), frame);
      // In the coin sheet x runs 4, 52, 92, 108.
      x += piece.width + packed.margin;
      rowHeight = std::max(rowHeight, piece.height);
    }
    y += rowHeight + packed.margin;
  }
  for (std::size_t i = 0; i < module.sheet.frames.size(); ++i) {
    std::ostringstream name;
    // The width holds for one output only, so it is set for every name; i = 0 with four digits
    // ends in "0000" and maps to frame 1.
    name << packed.framePrefix << std::setw(packed.nameDigits) << std::setfill('0') << i;
    module.frameIndex.emplace(name.str(), static_cast<int>(i) + 1);
  }
  return module;
}

}  // namespace sheets
