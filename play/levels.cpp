#include "play/levels.hpp"

#include "play/still_levels.hpp"

namespace play {

void registerLevels(engine::SceneManager& scenes) {
  scenes.registerScene("level1", makeLevel1);
  scenes.registerScene("level2", makeLevel2);
}

}  // namespace play
