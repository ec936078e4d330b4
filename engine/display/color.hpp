#pragma once
#include <algorithm>

namespace engine {

// Components run 0..1; anything above 1 counts as 1.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  static double clamp(double v) { return std::clamp(v, 0.0, 1.0); }
  Color clamped() const { return {clamp(r), clamp(g), clamp(b), clamp(a)}; }
};

}  // namespace engine
