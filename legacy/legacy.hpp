#pragma once
#include "engine/scene/scene_manager.hpp"

namespace legacy {

// The old modules, which no scene of the game goes to: the screens "lose-silent", "victory",
// "victory-silent", "wingame" and "resume", and the scene "level2_multi".
void registerScenes(engine::SceneManager& scenes);

}  // namespace legacy
