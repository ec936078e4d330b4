/*
 * Describes a creature's sheet as three equal rows of untrimmed frames and leaves the frame table
 * to pack.
 */
#include "sheets/creature_sheet.hpp"

#include <vector>

#include "sheets/sheet_packer.hpp"

namespace sheets {

SheetModule creatureSheet(const std::string& name) {
  constexpr int kSide = 90;
  constexpr int kRun = 25;
  const std::vector<Piece> run(kRun, Piece{.width = kSide, .height = kSide, .offsetX = 0, .offsetY = 0, .frames = 1});
  // With the default margin of 4 the image measures 2354 x 286.
  return pack({
      .name = name,
      .framePrefix = name + "/",
      .sourceWidth = kSide,
      .sourceHeight = kSide,
      .sheetWidth = 4 + kRun * (kSide + 4),
      .sheetHeight = 4 + 3 * (kSide + 4),
      .rows = {run, run, run},
  });
}

}  // namespace sheets
