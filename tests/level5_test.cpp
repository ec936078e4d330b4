#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "tests/support/level_driver.hpp"
#include "tests/support/worked_layout.hpp"

using testing_support::Flight;
using testing_support::HarnessOptions;
using testing_support::kFrameMs;
using testing_support::kTolerance;
using testing_support::LevelDriver;
using testing_support::levelOptions;
using testing_support::PullGrid;
using testing_support::sixteenByNine;
using testing_support::wallPoint;
using testing_support::WorkedLayout;
using testing_support::xWhereLineCrosses;

namespace {

// Where a wall lies in the level's drawing order.
std::ptrdiff_t drawnAt(LevelDriver& d, const std::string& wall) {
  const auto& children = d.level().view().children();
  const auto* object = d.level().wall(wall).get();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == object) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

const WorkedLayout kLayouts[] = {
    {.screen = "Design",
     .places = {{"player", 427.5, 202.5},
                {"targetRing", 427.5, 202.5},
                {"finish", 872.125, 540},
                {"coin1", 962.125, 423},
                {"coin2", 1332.375, 513},
                {"coin3", 872.125, 630},
                {"switchButton", 259, 855},
                {"wall", 0, 910}},
     .spans = {{"rightWall", 1378.6875, 1471.3125, 0, 900}, {"shelf", -154.375, 914.375, 355.5, 490.5}},
     .centres = {{"tiltedBlock", 598.475, 751.5}},
     .alsoExpect =
         [](LevelDriver& d) {
           // The block's upper corner lies inside the shelf, which is drawn over it; its right face meets the
           // bottom edge right of the morp.
           const engine::Point corner = wallPoint(d, "tiltedBlock", 1, 0);
           EXPECT_NEAR(corner.x, 590.52, 0.01);
           EXPECT_NEAR(corner.y, 441.26, 0.01);
           EXPECT_NEAR(xWhereLineCrosses(corner, wallPoint(d, "tiltedBlock", 1, 1), 900), 1049.26, 0.01);
         }},
    // The morp hidden behind every wall, and the find button among the controls.
    {.screen = "MorpHiddenBehindEveryWallAndTheButtonAmongTheControls",
     .drawn = {{"finish", "wall", "bounce-wall", "bounce-wall", "bounce-wall", "player"},
               {"ground", "pauseButton", "menuButton", "livesCounter", "switchButton", "levelLabel"}},
     .alsoExpect =
         [](LevelDriver& d) {
           EXPECT_EQ(d.object("finish")->alpha, 0);
           EXPECT_TRUE(d.h().rt().physics().hasBody(d.object("finish"))) << "a hidden morp still eats";
           EXPECT_LT(drawnAt(d, "rightWall"), drawnAt(d, "tiltedBlock"));
           EXPECT_LT(drawnAt(d, "tiltedBlock"), drawnAt(d, "shelf"));
           // Its own size, whatever the interface scale.
           const auto b = d.object("switchButton")->contentBounds();
           EXPECT_NEAR(b.xMax - b.xMin, 50, kTolerance);
           EXPECT_NEAR(b.yMax - b.yMin, 55, kTolerance);
           // Only the shelf's bricks are turned: the block's turn with the block.
           auto turned = [&](const char* wall) {
             const auto& fill = d.level().wall(wall)->imageFill->texture;
             return fill == d.h().rt().resources().turnedImage(fill->file);
           };
           EXPECT_TRUE(turned("shelf"));
           EXPECT_FALSE(turned("tiltedBlock"));
           EXPECT_FALSE(turned("rightWall"));
         }},
    // _xDif 2 and _yDif 100: the right wall and coin2 move left by the whole _xDif; everything but the right
    // wall moves up by the whole _yDif.
    {.screen = "SixteenByNine",
     .options = sixteenByNine(),
     .xDif = 2,
     .yDif = 100,
     .places = {{"player", 427.5, 102.5},
                {"finish", 872.125, 440},
                {"coin1", 962.125, 323},
                {"coin2", 1330.375, 413},
                {"coin3", 872.125, 530},
                {"switchButton", 259, 755}},
     .spans = {{"rightWall", 1376.6875, 1469.3125, 0, 900}, {"shelf", -154.375, 914.375, 255.5, 390.5}},
     .centres = {{"tiltedBlock", 598.475, 651.5}},
     .alsoExpect = [](LevelDriver& d) { EXPECT_NEAR(d.object("ground")->contentBounds().yMax, 800, kTolerance); }},
    // Beside the food, growing rightwards.
    {.screen = "BonusRoll",
     .options = testing_support::withBonusRoll(),
     .places = {{"bonusLabel", 452.5, 202.5}},
     .alsoExpect =
         [](LevelDriver& d) {
           ASSERT_EQ(d.level().attempt()._ale, 7);
           EXPECT_EQ(d.object("bonusLabel")->anchorX, 0);
           EXPECT_EQ(d.object("bonusLabel")->anchorY, 0.5);
         }},
};

class Level5Layout : public testing::TestWithParam<WorkedLayout> {};

TEST_P(Level5Layout, WorkedPositions) { testing_support::expectWorkedLayout(5, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, Level5Layout, testing::ValuesIn(kLayouts), testing_support::screenName);

// In the simulator the factor is one of the width, w × 0.045 × 10 per unit of pull: 2 units already launch
// faster than 40 do on a phone, and 30 reach the physics engine's top speed of 1800 units a second.
TEST(Level5Play, LaunchForceByDevice) {
  struct Device {
    const char* name;
    bool device;
    std::optional<std::pair<double, double>> inches;
    double pull;
    double factor;
  };
  const Device devices[] = {
      {"simulator", false, std::nullopt, 2, 0.45 * 1425},
      {"Android phone", true, std::pair{4.0, 2.0}, 40, 0.02 * 900},
      {"Android tablet", true, std::pair{6.0, 3.0}, 40, 0.04 * 900},
  };
  for (const Device& dev : devices) {
    HarnessOptions o = levelOptions();
    o.device = dev.device;
    if (dev.device) o.model = "Pixel";
    o.inches = dev.inches;
    LevelDriver d(5, o);
    d.shoot({-dev.pull, 0});
    d.frame();
    auto& physics = d.h().rt().physics();
    const double metresPerSecond = dev.pull * dev.factor * (1.0 / 30) / physics.mass(d.food());
    EXPECT_NEAR(physics.linearVelocity(d.food()).x, metresPerSecond * engine::Physics::kUnitsPerMetre, 0.05)
        << dev.name;
    EXPECT_NEAR(physics.gravity().y, 900 * 0.04, kTolerance) << dev.name;
  }
  LevelDriver d(5);
  d.shoot({-30, 0});
  d.frame();
  EXPECT_NEAR(d.h().rt().physics().linearVelocity(d.food()).x, 1800, 1);
}

struct WinCase {
  const char* name;
  HarnessOptions options;
  PullGrid grid;
};

// In the simulator every pull flies at the top speed, so only the direction is searched.
TEST(Level5Play, SearchFindsAWinningShotInTheSimulatorAndOnAPhone) {
  HarnessOptions phone = levelOptions();
  phone.device = true;
  phone.model = "Pixel";
  phone.inches = {{4.0, 2.0}};
  const WinCase cases[] = {
      {"simulator", levelOptions(),
       {.minDegrees = -90, .maxDegrees = 270, .degreeStep = 5, .minLength = 30, .maxLength = 30}},
      {"Android phone", phone,
       {.minDegrees = -30, .maxDegrees = 30, .degreeStep = 5, .minLength = 100, .maxLength = 250, .lengthStep = 50}},
  };
  for (const WinCase& c : cases) {
    LevelDriver d(5, c.options);
    Flight won;
    ASSERT_TRUE(d.findWinningPull(c.grid, &won).has_value()) << c.name;
    EXPECT_EQ(d.object("finish")->alpha, 1) << c.name << ": the morp eats in view";
    d.h().runUntil(won.endMs + 3000 + 1);
    EXPECT_EQ(d.h().scene(), "win") << c.name;
  }
}

// Let go during the eating sequence, the find button hides the morp; the sequence goes on to "win".
TEST(Level5Play, ReleaseDuringTheEatingSequenceHidesTheMorp) {
  LevelDriver d(5);
  Flight won;
  ASSERT_TRUE(d.findWinningPull({.minDegrees = -10, .maxDegrees = 0, .degreeStep = 1, .minLength = 30,
                                 .maxLength = 30},
                                &won)
                  .has_value());
  const auto b = d.object("switchButton")->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  d.h().runFor(1500);
  d.h().touch(engine::TouchPhase::Began, x, y, 1);
  d.h().touch(engine::TouchPhase::Ended, x, y, 1);
  EXPECT_EQ(d.object("finish")->alpha, 0);
  d.h().runUntil(won.endMs + 3000 - kFrameMs + 1);
  EXPECT_EQ(d.h().scene(), "level5");
  d.h().runFor(kFrameMs);
  EXPECT_EQ(d.h().scene(), "win");
}

}  // namespace
