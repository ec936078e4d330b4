#pragma once

// How much larger than their layout sizes the scenes show their buttons, panels and counters on every device but a
// tablet, which shows them at their layout sizes. The art of each is drawn at the size it is shown at.
namespace uiScales {

inline constexpr double kLevels = 1.4;
inline constexpr double kMenu = 1.2;
inline constexpr double kLose = 1.25;
inline constexpr double kWin = 1.3;  // the win screen, the final overlay and the pause overlay

}  // namespace uiScales
