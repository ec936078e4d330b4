#include "play/levels.hpp"

#include <map>
#include <string>

#include "engine/core/log.hpp"

namespace play {
namespace {

// Filled while statics start, so it must exist before the first of them asks for it.
std::map<int, LevelFactory>& registry() {
  static std::map<int, LevelFactory> levels;
  return levels;
}

}  // namespace

bool registerLevel(int number, LevelFactory make) {
  const bool added = registry().emplace(number, std::move(make)).second;
  if (!added) engine::logError("level " + std::to_string(number) + " is registered twice");
  return added;
}

void registerLevels(engine::SceneManager& scenes) {
  for (const auto& [number, make] : registry()) scenes.registerScene("level" + std::to_string(number), make);
}

std::vector<int> levelNumbers() {
  std::vector<int> numbers;
  for (const auto& [number, make] : registry()) numbers.push_back(number);
  return numbers;
}

}  // namespace play
