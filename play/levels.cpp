#include "play/levels.hpp"

#include "play/still_levels.hpp"

namespace play {

void registerLevels(engine::SceneManager& scenes) {
  scenes.registerScene("level1", makeLevel1);
  scenes.registerScene("level2", makeLevel2);
  scenes.registerScene("level3", makeLevel3);
  scenes.registerScene("level4", makeLevel4);
  scenes.registerScene("level6", makeLevel6);
  scenes.registerScene("level11", makeLevel11);
  scenes.registerScene("level13", makeLevel13);
  scenes.registerScene("level14", makeLevel14);
}

}  // namespace play
