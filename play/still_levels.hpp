/*
 * Declares a pair of functions for each of eight levels: one returns the level's parameters by
 * value, the other a new scene that the caller owns. The level numbers are not contiguous.
 */
#pragma once
#include <memory>

#include "play/level_scene.hpp"

namespace play {

LevelParams level1Params();
std::unique_ptr<LevelScene> makeLevel1();
LevelParams level2Params();
std::unique_ptr<LevelScene> makeLevel2();
LevelParams level3Params();
std::unique_ptr<LevelScene> makeLevel3();
LevelParams level4Params();
std::unique_ptr<LevelScene> makeLevel4();
LevelParams level6Params();
std::unique_ptr<LevelScene> makeLevel6();
LevelParams level11Params();
std::unique_ptr<LevelScene> makeLevel11();
LevelParams level13Params();
std::unique_ptr<LevelScene> makeLevel13();
LevelParams level14Params();
std::unique_ptr<LevelScene> makeLevel14();

}  // namespace play
