#pragma once
#include "engine/platform/screen.hpp"

namespace play {

// The layout frame of a level: a design area of 1425 by 900 that the visible area stretches or crops.
struct Frame {
  double visibleWidth = 1425, visibleHeight = 900;
  double screenLeft = 0, screenTop = 0;  // the visible area's top-left corner (0 or negative)
  double contentWidth = 1425, contentHeight = 900;
  double _xFactor = 1, _xDif = 0, _yFactor = 1, _yDif = 0;
  double w = 1425, h = 900;
  double uiScale = 1.4;
};

inline constexpr double kDesignWidth = 1425;
inline constexpr double kDesignHeight = 900;

double interfaceScale(bool isTablet);
Frame layoutFrame(const engine::Screen& screen, double uiScale);

// A rectangle's aspect factors, as its size was made: (height / width when it is at least as tall as wide,
// else 1; width / height when it is wider than tall, else 1).
struct AspectFactors {
  double scaleFactorX, scaleFactorY;
};
AspectFactors aspectFactors(double width, double height);

}  // namespace play
