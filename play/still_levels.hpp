#pragma once
#include <memory>

#include "play/level_scene.hpp"

namespace play {

LevelParams level1Params();
std::unique_ptr<LevelScene> makeLevel1();
LevelParams level2Params();
std::unique_ptr<LevelScene> makeLevel2();

}  // namespace play
