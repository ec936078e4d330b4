// What a fade between scenes shows: the scene going out, black, the scene coming in, and nothing of the next
// scene before its time, neither the texts a scene keeps above its view nor the banner lying over them all.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/picture.hpp"

using testing_support::Harness;
using testing_support::red;

namespace {

constexpr double kFrame = 1000.0 / 30;
constexpr double kMenuOnScreen = 3500;

// The colour of the screenshot's pixel at a content point (the harness draws one pixel per unit).
std::uint32_t pixelAt(Harness& h, double x, double y) {
  const testing_support::Picture shot = testing_support::screenshotOf(h.rt());
  EXPECT_FALSE(shot.empty());
  return shot.empty() ? 0xFFFFFFFFu : shot.at(static_cast<int>(x), static_cast<int>(y));
}

bool isBlack(std::uint32_t c) { return c == 0; }

// Shown, and every group above it too, with an alpha above 0: what the dump calls shown.
bool onScreen(const engine::DisplayObject* object) {
  for (const engine::DisplayObject* o = object; o; o = o->parent())
    if (!o->isVisible || o->alpha <= 0) return false;
  return object != nullptr;
}

const engine::DisplayObject* onStage(Harness& h, const std::string& name) {
  return h.rt().display().stage().findByName(name).get();
}

engine::Point bannerCentre(Harness& h) {
  auto banner = h.rt().display().systemLayer().findByName("adBanner");
  if (!banner) return {-1, -1};
  const auto box = banner->contentBounds();
  return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

TEST(Transitions, MenuToLevelShowsNeitherTheBannerNorTheLivesOnBlack) {
  Harness h;
  h.runUntil(kMenuOnScreen);
  const engine::Point banner = bannerCentre(h);
  ASSERT_GE(banner.x, 0) << "the menu shows the banner";
  const std::uint32_t bright = pixelAt(h, banner.x, banner.y);
  ASSERT_FALSE(isBlack(bright));

  h.rt().scenes().gotoScene("level1", {engine::Effect::Fade, 400, {}, false});
  h.runFor(kFrame);  // the menu has gone: the screen is black until the level fades in
  ASSERT_EQ(h.scene(), "level1");
  EXPECT_TRUE(isBlack(pixelAt(h, banner.x, banner.y))) << "the banner went dark with the scene";
  EXPECT_FALSE(onScreen(onStage(h, "livesText"))) << "the level's lives before the level";
  EXPECT_FALSE(onScreen(onStage(h, "livesTextShadow")));

  h.runFor(250);  // the level is fading in
  const std::uint32_t dim = pixelAt(h, banner.x, banner.y);
  EXPECT_GT(red(dim), 0);
  EXPECT_LT(red(dim), red(bright)) << "the banner fades in with the level";
  EXPECT_FALSE(onScreen(onStage(h, "livesText")));

  h.runFor(200);  // the fade has ended
  const std::uint32_t after = pixelAt(h, banner.x, banner.y);
  EXPECT_EQ(after, bright);
  EXPECT_TRUE(onScreen(onStage(h, "livesText")));
  EXPECT_TRUE(onScreen(onStage(h, "livesTextShadow")));
}

TEST(Transitions, ALostLifeMakesTheLivesTextAnewAndShowsItAtOnce) {
  testing_support::HarnessOptions o;
  o.files = {{"lives.data", "3"}};
  Harness h(o);
  h.runUntil(kMenuOnScreen);
  h.rt().scenes().gotoScene("level2", {engine::Effect::Fade, 400, {}, false});
  h.runFor(400 + 2 * kFrame);
  const engine::DisplayObject* food = h.rt().scenes().current()->view().findByName("player").get();
  ASSERT_NE(food, nullptr);
  const auto box = food->contentBounds();
  const double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
  // A weak pull that drops the food off the bottom.
  h.touch(engine::TouchPhase::Began, x, y);
  h.touch(engine::TouchPhase::Moved, x + 5, y - 5);
  h.touch(engine::TouchPhase::Ended, x + 5, y - 5);
  h.runFor(6000);
  ASSERT_EQ(shell::game().lives, 2) << "the attempt was lost";
  EXPECT_TRUE(onScreen(onStage(h, "livesText")));
}

struct ResultScreen {
  const char* scene;
  std::vector<const char*> texts;  // kept above the view
};

class ResultTransitions : public ::testing::TestWithParam<ResultScreen> {};

TEST_P(ResultTransitions, TheTextsAboveTheViewWaitForTheFade) {
  Harness h;
  h.runUntil(kMenuOnScreen);
  auto& g = shell::game();
  g.thisLevel = 3;
  g.thisTime = 9;
  g.lives = 2;
  g.starsWin = 1;
  h.rt().scenes().gotoScene(GetParam().scene, {engine::Effect::Fade, 400, {}, false});
  h.runFor(kFrame);
  ASSERT_EQ(h.scene(), GetParam().scene);
  for (const char* name : GetParam().texts) {
    ASSERT_NE(onStage(h, name), nullptr) << name;
    EXPECT_FALSE(onScreen(onStage(h, name))) << name << " shows over the black";
  }
  h.runFor(400 + kFrame);
  for (const char* name : GetParam().texts) EXPECT_TRUE(onScreen(onStage(h, name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultTransitions,
                         ::testing::Values(ResultScreen{"win", {"scoreText", "timeText", "livesText", "lifeOn", "lifeOff"}},
                                           ResultScreen{"lose", {"scoreText"}}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
