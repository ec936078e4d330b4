/*
 * Binds three scene names to factories, so that a screen object is built when the manager calls
 * one, not at registration.
 */
#include "screens/menu.hpp"
#include "screens/pause.hpp"
#include "screens/screens.hpp"
#include "screens/settings.hpp"

namespace screens {

void registerMenuScreens(engine::SceneManager& scenes) {
  scenes.registerScene("menu", [] { return std::make_unique<Menu>(); });
  scenes.registerScene("settings", [] { return std::make_unique<Settings>(); });
  scenes.registerScene("paused", [] { return std::make_unique<Pause>(); });
}

}  // namespace screens
