#include <gtest/gtest.h>
#include <cstdio>
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
using namespace testing_support;
TEST(Explore, Scan) {
  LevelDriver d(13);
  std::printf("food %.3f %.3f bounce %d\n", d.foodPlace().x, d.foodPlace().y, d.level().attempt().bounceCount);
  d.h().runFor(3000);
  std::printf("food %.3f %.3f bounce %d\n", d.foodPlace().x, d.foodPlace().y, d.level().attempt().bounceCount);
  d.shoot(pullFor(60, 90));
  std::printf("after shot bounce %d\n", d.level().attempt().bounceCount);
  d.frame();
  std::printf("after frame bounce %d\n", d.level().attempt().bounceCount);
}
