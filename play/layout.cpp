#include "play/layout.hpp"

#include <algorithm>

#include "shell/ui_scales.hpp"

namespace play {

double interfaceScale(bool isTablet) { return isTablet ? 1 : uiScales::kLevels; }

Frame layoutFrame(const engine::Screen& screen, double uiScale) {
  Frame f;
  f.contentWidth = screen.contentWidth;
  f.contentHeight = screen.contentHeight;
  f.screenLeft = screen.originX();
  f.screenTop = screen.originY();
  f.visibleWidth = screen.contentWidth - 2 * f.screenLeft;
  f.visibleHeight = screen.contentHeight - 2 * f.screenTop;
  // Just one of the pair leaves its default: 1600 visible units give a factor of about 1.12, while
  // 1200 give a difference of 225 and w stays 1425.
  if (f.visibleWidth > kDesignWidth) {
    f._xFactor = f.visibleWidth / kDesignWidth;
  } else {
    f._xDif = kDesignWidth - f.visibleWidth;
  }
  if (f.visibleHeight > kDesignHeight) {
    f._yFactor = f.visibleHeight / kDesignHeight;
  } else {
    f._yDif = kDesignHeight - f.visibleHeight;
  }
  f.w = std::max(f.visibleWidth, kDesignWidth);
  f.h = std::max(f.visibleHeight, kDesignHeight);
  f.uiScale = uiScale;
  return f;
}

AspectFactors aspectFactors(double width, double height) {
  return {height >= width ? height / width : 1, width > height ? width / height : 1};
}

}  // namespace play
