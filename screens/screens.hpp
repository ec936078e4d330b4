#pragma once
#include "engine/scene/scene_manager.hpp"

namespace screens {

// "splash".
void registerSplash(engine::SceneManager& scenes);
// "menu", "settings" and the overlay "paused".
void registerMenuScreens(engine::SceneManager& scenes);
// "win", the overlay "win20" and "lose".
void registerResultScreens(engine::SceneManager& scenes);

}  // namespace screens
