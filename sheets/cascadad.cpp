#include "sheets/sheet_packer.hpp"

namespace sheets {

// A narrow fall; for its last six frames the spray at its foot reaches the bottom of the frame.
const SheetModule& cascadad() {
  constexpr Piece kFalling{.width = 70, .height = 695, .offsetX = 26, .offsetY = 0, .frames = 1};
  constexpr Piece kSplashing{.width = 70, .height = 717, .offsetX = 26, .offsetY = 0, .frames = 1};
  static const SheetModule module = pack({
      .name = "cascadad",
      .framePrefix = "CascadaDch2850_",
      .nameDigits = 5,
      .sourceWidth = 112,
      .sourceHeight = 717,
      .sheetWidth = 1730,
      .sheetHeight = 722,
      .margin = 2,
      .rows = {{kFalling, kFalling, kFalling, kFalling, kFalling, kFalling, kFalling, kFalling,
                kFalling, kFalling, kFalling, kFalling, kFalling, kFalling, kFalling, kFalling,
                kFalling, kFalling, kSplashing, kSplashing, kSplashing, kSplashing, kSplashing, kSplashing}},
  });
  return module;
}

}  // namespace sheets
