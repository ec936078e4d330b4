#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/level_driver.hpp"

namespace testing_support {

// A turned wall, by its centre.
struct WallCentre {
  std::string wall;
  double x, y;
};

// A level's worked layout on one screen. Entered on it, the level crops its frame by xDif and yDif, takes its
// number as thisLevel, and has each object, each wall's box and each turned wall's centre where the lists
// say, and each run of names in `drawn` in its drawing order, from the first to the last with nothing between.
struct WorkedLayout {
  std::string screen;  // the case's name
  HarnessOptions options = levelOptions();
  int settleFrames = kSettleFrames;
  double xDif = 0, yDif = 0;
  std::vector<ObjectPlace> places;
  double placeTolerance = kTolerance;
  std::vector<WallSpan> spans;
  double spanTolerance = kTolerance;
  std::vector<WallCentre> centres;
  std::vector<std::vector<std::string>> drawn;
  // What else the level shows on that screen.
  std::function<void(LevelDriver&)> alsoExpect;
};

// A level's table of screens serves its layout test:
//   class Level13Layout : public testing::TestWithParam<WorkedLayout> {};
//   TEST_P(Level13Layout, WorkedPositions) { expectWorkedLayout(13, GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Screens, Level13Layout, testing::ValuesIn(kLayouts), screenName);
void expectWorkedLayout(int level, const WorkedLayout& layout);
std::string screenName(const testing::TestParamInfo<WorkedLayout>& info);
// The bonus label's box, on a visit whose roll came up seven.
engine::DisplayObject::Bounds bonusLabelBounds(LevelDriver& d);

// A failure names the screen.
void PrintTo(const WorkedLayout& layout, std::ostream* os);

}  // namespace testing_support
