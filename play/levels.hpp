#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene_manager.hpp"
#include "play/level_scene.hpp"

namespace play {

using LevelFactory = std::function<std::unique_ptr<LevelScene>()>;

// A level file registers its scene once, from a static of its own: registering is all a new level needs
// besides its file. Registering a number twice keeps the first.
bool registerLevel(int number, LevelFactory make);
template <class Level>
bool registerLevel(int number) {
  return registerLevel(number, [] { return std::make_unique<Level>(); });
}

// "level1" … : every level registered, as a scene.
void registerLevels(engine::SceneManager& scenes);
// The numbers of the registered levels, in order.
std::vector<int> levelNumbers();

}  // namespace play
