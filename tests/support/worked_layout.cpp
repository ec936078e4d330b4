#include "tests/support/worked_layout.hpp"

#include "shell/game_state.hpp"

namespace testing_support {

void expectWorkedLayout(int level, const WorkedLayout& layout) {
  LevelDriver d(level, layout.options, layout.settleFrames);
  ASSERT_TRUE(cropsBy(d, layout.xDif, layout.yDif));
  EXPECT_EQ(shell::game().thisLevel, level);
  expectPlaces(d, layout.places, layout.placeTolerance);
  expectSpans(d, layout.spans, layout.spanTolerance);
  for (const WallCentre& c : layout.centres) expectCentre(d, c.wall, c.x, c.y);
  for (const std::vector<std::string>& run : layout.drawn) {
    EXPECT_EQ(drawnBetween(d, run.front(), run.back()), run);
  }
  if (layout.alsoExpect) layout.alsoExpect(d);
}

std::string screenName(const testing::TestParamInfo<WorkedLayout>& info) { return info.param.screen; }

engine::DisplayObject::Bounds bonusLabelBounds(LevelDriver& d) {
  EXPECT_EQ(d.level().attempt()._ale, 7);
  auto* label = d.object("bonusLabel");
  if (!label) {
    ADD_FAILURE() << "no bonus label";
    return {};
  }
  return label->contentBounds();
}

void PrintTo(const WorkedLayout& layout, std::ostream* os) { *os << layout.screen; }

}  // namespace testing_support
