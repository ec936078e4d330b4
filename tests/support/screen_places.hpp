#pragma once
#include "engine/display/transform.hpp"

// Where the screens put their buttons on the design frame (--content 1425x900), by the screens' own rules.
namespace testing_support {

inline constexpr double kDesignW = 1425, kDesignH = 900;
// The menu's play button: below its settings button, by one button and a gap (interface scale 1.2).
inline constexpr engine::Point kMenuPlay{kDesignW / 2, 0.4 * kDesignH - 388 / 4.0 + 63 + 10 * 1.2};
// The win screen's play button (interface scale 1.3): under the results panel, which stands under the stars.
inline constexpr double kWinStarsY = 0.37 * kDesignH - 0.35 * 67;
inline constexpr engine::Point kWinPlay{kDesignW / 2, kWinStarsY + 2 * 67 * 1.3 + 203 / 2.0 + 50 * 1.3};
// The final overlay's reset button (interface scale 1.3, so 45 lower).
inline constexpr engine::Point kFinalReset{0.55 * kDesignW, 0.68 * kDesignH + 45};
// The lose screen's play and skip buttons (interface scale 1.25).
inline constexpr engine::Point kLosePlay{0.55 * kDesignW, kDesignH / 2 + 282 * 1.25 - 5};
inline constexpr engine::Point kLoseSkip{0.545 * kDesignW + 10, 0.4 * kDesignH - 0.35 * 46};

}  // namespace testing_support
