#include <gtest/gtest.h>
#include <cstdio>
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "tests/support/level_driver.hpp"
using namespace testing_support;
TEST(Explore, Scan) {
  LevelDriver d(13);
  d.shoot(pullFor(100, 190));
  Flight f = d.fly();
  std::printf("out %d at %.0f %.0f bounce %d\n", int(f.outcome), d.foodPlace().x, d.foodPlace().y, d.level().attempt().bounceCount);
  d.nextAttempt(f);
  std::printf("ready canShoot %d jugadas %d at %.1f %.1f\n", d.level().attempt().canShoot, shell::game().jugadas, d.foodPlace().x, d.foodPlace().y);
  auto hit = d.h().rt().display().stage().findByName("player");
  d.shoot(pullFor(100, 210));
  std::printf("after shoot canShoot %d jugadas %d\n", d.level().attempt().canShoot, shell::game().jugadas);
  d.runFrames(3);
  std::printf("at %.1f %.1f\n", d.foodPlace().x, d.foodPlace().y);
}
