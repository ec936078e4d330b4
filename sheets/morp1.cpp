#include "sheets/creature_sheet.hpp"

namespace sheets {

// The decoy creature; shown at its frame size, so 90 x 90 sets its size on screen.
const SheetModule& morp1() {
  static const SheetModule module = creatureSheet("morp1");
  return module;
}

}  // namespace sheets
