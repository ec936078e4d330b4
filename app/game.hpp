#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "engine/platform/runtime.hpp"

namespace app {

// The runtime's settings from the command line (the script is read by the caller).
engine::RuntimeOptions runtimeOptions(const CommandLine& options, const std::string& assetDir);

// Every scene of the game, by name.
void registerScenes(engine::SceneManager& scenes);
// What the app runs once its scenes are registered: the start-up, which goes to the first scene.
void startGame(engine::Runtime& rt, const CommandLine& options);
// Every scene registered, the levels as one range: what --scene takes.
std::string sceneNamesText(const engine::SceneManager& scenes);
// The game state by its names, for the dump.
nlohmann::json gameState();

}  // namespace app
