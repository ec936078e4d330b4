#include "sheets/creature_sheet.hpp"

namespace sheets {

// The morp; the levels size it themselves.
const SheetModule& morp2() {
  static const SheetModule module = creatureSheet("morp2");
  return module;
}

}  // namespace sheets
