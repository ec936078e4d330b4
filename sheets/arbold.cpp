#include "sheets/sheet_packer.hpp"

namespace sheets {

// The crown leans right and back: its box widens from 418 to 434 and rises by 2.
const SheetModule& arbold() {
  static const SheetModule module = pack({
      .name = "arbold",
      .framePrefix = "Arbolderecha/",
      .sourceWidth = 450,
      .sourceHeight = 200,
      .sheetWidth = 3448,
      .sheetHeight = 408,
      .rows = {{{418, 196, 18, 4}, {419, 196, 18, 4}, {421, 196, 18, 4}, {424, 196, 18, 4},
                {427, 198, 18, 2}, {430, 198, 18, 2}, {432, 198, 18, 2}, {434, 198, 16, 2}},
               {{434, 198, 16, 2}, {432, 198, 18, 2}, {430, 198, 18, 2}, {427, 198, 18, 2},
                {424, 196, 18, 4}, {421, 196, 18, 4}, {419, 196, 18, 4}}},
  });
  return module;
}

}  // namespace sheets
