/*
 * Registers the factory that builds the opening picture's scene on demand.
 */
#include "screens/screens.hpp"
#include "screens/splash.hpp"

namespace screens {

void registerSplash(engine::SceneManager& scenes) {
  scenes.registerScene("splash", [] { return std::make_unique<Splash>(); });
}

}  // namespace screens
