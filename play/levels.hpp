#pragma once
#include "engine/scene/scene_manager.hpp"

namespace play {

// "level1" … : every level scene the game has.
void registerLevels(engine::SceneManager& scenes);

}  // namespace play
