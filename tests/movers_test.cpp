// The steps every moving part is made of, on kinematic bodies in the engine's real physics.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/runtime.hpp"
#include "mechanics/movers.hpp"
#include "tests/support/game_harness.hpp"

using mechanics::Axis;

namespace {

// Box2D keeps positions in single precision.
constexpr double kUnits = 1e-3;

struct MoverWorld {
  testing_support::Harness h{[] {
    testing_support::HarnessOptions o;
    o.start = false;
    return o;
  }()};
  std::shared_ptr<engine::Rect> block;

  MoverWorld() {
    auto& rt = h.rt();
    block = rt.display().newRect(&rt.display().stage(), 100, 50, 20, 10);
    engine::BodyOptions kinematic;
    kinematic.type = engine::BodyType::Kinematic;
    rt.physics().addBody(block, kinematic);
  }
  // Frames with `step` run as the level's per-frame handler; the x of every frame.
  std::vector<double> run(int frames, const std::function<void()>& step) {
    const auto id = h.rt().core().frames.add(step);
    std::vector<double> xs;
    for (int i = 0; i < frames; ++i) {
      h.rt().frame();
      xs.push_back(block->x);
    }
    h.rt().core().frames.remove(id);
    return xs;
  }
};

TEST(Movers, ATurnSetsTheInwardVelocityOnceTheBoundIsReached) {
  MoverWorld w;
  w.block->x = 105;
  mechanics::setVelocity(w.block.get(), 300, 0);  // 10 units a frame
  const auto xs = w.run(40, [&] {
    mechanics::turnAtHigh(w.block.get(), Axis::X, 200, 300);
    mechanics::turnAtLow(w.block.get(), Axis::X, 100, 300);
  });
  // The step comes before the frame's physics: 195 is short of the bound, 205 is past it and turns.
  double highest = 0, lowest = 1e9;
  for (double x : xs) {
    highest = std::max(highest, x);
    lowest = std::min(lowest, x);
  }
  EXPECT_NEAR(highest, 205, kUnits);
  EXPECT_NEAR(lowest, 95, kUnits);
  EXPECT_NEAR(w.h.rt().physics().linearVelocity(w.block.get()).x, xs.back() > xs[xs.size() - 2] ? 300 : -300, kUnits);
}

// Set, never negated: a mover held past its bound keeps the one inward velocity.
TEST(Movers, AMoverStillPastItsBoundKeepsTheInwardVelocity) {
  MoverWorld w;
  w.block->x = 250;
  mechanics::setVelocity(w.block.get(), 0, 0);
  mechanics::turnAtHigh(w.block.get(), Axis::X, 200, 300);
  mechanics::turnAtHigh(w.block.get(), Axis::X, 200, 300);
  EXPECT_NEAR(w.h.rt().physics().linearVelocity(w.block.get()).x, -300, kUnits);
  mechanics::turnAtLow(w.block.get(), Axis::X, 100, 300);  // not at that bound: nothing
  EXPECT_NEAR(w.h.rt().physics().linearVelocity(w.block.get()).x, -300, kUnits);
}

TEST(Movers, AWrapPutsTheMoverBackAndKeepsItsVelocity) {
  MoverWorld w;
  mechanics::setVelocity(w.block.get(), 300, 0);
  const auto xs = w.run(12, [&] { mechanics::wrapAtHigh(w.block.get(), Axis::X, 200, 0); });
  // 100, 110 … 200 is reached on the tenth frame's step and becomes 0; the body follows the object.
  EXPECT_NEAR(xs[9], 200, kUnits);
  EXPECT_NEAR(xs[10], 10, kUnits);
  EXPECT_NEAR(xs[11], 20, kUnits);
  EXPECT_NEAR(w.h.rt().physics().linearVelocity(w.block.get()).x, 300, kUnits);
}

TEST(Movers, AFollowerTakesItsPlaceFromTheMover) {
  MoverWorld w;
  auto& display = w.h.rt().display();
  auto rider = display.newCircle(&display.stage(), 0, 80, 5);
  mechanics::setVelocity(w.block.get(), 0, 300);
  w.run(3, [&] { mechanics::follow(rider.get(), w.block.get(), Axis::Y, -25); });
  EXPECT_NEAR(rider->y, w.block->y - 10 - 25, kUnits) << "placed from the mover before the frame's step";
  EXPECT_NEAR(rider->x, 0, kUnits);
  mechanics::follow(rider.get(), nullptr, Axis::X, 5);  // a mover that is gone moves nothing
  EXPECT_NEAR(rider->x, 0, kUnits);
}

// A rider with its own velocity goes back beside its mover when it wraps, wherever the mover is then.
TEST(Movers, AWrappingRiderComesBackBesideItsMover) {
  MoverWorld w;
  auto& display = w.h.rt().display();
  auto rider = display.newCircle(&display.stage(), 190, 80, 5);
  engine::BodyOptions kinematic;
  kinematic.type = engine::BodyType::Kinematic;
  w.h.rt().physics().addBody(rider, kinematic);
  mechanics::setVelocity(rider.get(), 300, 0);
  mechanics::setVelocity(w.block.get(), 150, 0);
  std::vector<double> riderXs;
  w.run(3, [&] {
    mechanics::wrapBeside(rider.get(), w.block.get(), Axis::X, 200, -40);
    riderXs.push_back(rider->x);
  });
  // Short of the bound at 190; at it on the second frame, and put 40 left of the block as it stands then (105).
  EXPECT_NEAR(riderXs[0], 190, kUnits);
  EXPECT_NEAR(riderXs[1], 105 - 40, kUnits);
  EXPECT_NEAR(riderXs[2], 105 - 40 + 10, kUnits);
  EXPECT_NEAR(w.h.rt().physics().linearVelocity(rider.get()).x, 300, kUnits);
  const double before = rider->x;
  mechanics::wrapBeside(rider.get(), nullptr, Axis::X, 0, 0);  // no mover to go back beside: nothing
  EXPECT_EQ(rider->x, before);
}

}  // namespace
