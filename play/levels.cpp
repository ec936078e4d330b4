#include "play/levels.hpp"

namespace play {

void registerLevels(engine::SceneManager&) {}

}  // namespace play
