#pragma once
#include <string>

#include "sheets/sheet_module.hpp"

namespace sheets {

// A creature sheet: 75 full frames of 90 x 90, one row for each run of 25 (waiting, eating, after the meal).
SheetModule creatureSheet(const std::string& name);

}  // namespace sheets
