#pragma once

// The fields of the final overlay's panel ("win20_bg.png", 460 x 357), in the panel's own units from its
// top-left corner. The overlay places its numbers by the screen's height and width, so each field holds its
// number wherever a content area from 1200 x 900 to 1734 x 800 puts it: the credits counted up in seven
// places, the attempts up to five digits from their left edge. The tests read them here too.
namespace artgen::finalFields {

struct Field {
  double left, top, right, bottom;
};

inline constexpr Field kCredits{194, 206, 298, 247};
inline constexpr Field kAttempts{282, 252, 412, 297};

}  // namespace artgen::finalFields
