#include "sheets/sheet_module.hpp"

namespace sheets {

// Packed edge to edge, unlike the animation sheets; every frame is shown whole.
const SheetModule& onoffSheet() {
  static const SheetModule module{
      .name = "onoff_sheet",
      .sheet = {.frames = {{.x = 0, .y = 0, .width = 160, .height = 44},
                           {.x = 0, .y = 44, .width = 42, .height = 42},
                           {.x = 44, .y = 44, .width = 42, .height = 42},
                           {.x = 88, .y = 44, .width = 96, .height = 44}},
                .sheetWidth = 184,
                .sheetHeight = 88},
      .frameIndex = {{"background", 1}, {"handle", 2}, {"handlePressed", 3}, {"overlay", 4}},
  };
  return module;
}

}  // namespace sheets
