/*
 * Ties the result scenes' names to factories; each call builds a new object, and the caller owns
 * it through the unique_ptr.
 */
#include "screens/lose.hpp"
#include "screens/screens.hpp"
#include "screens/win.hpp"
#include "screens/win20.hpp"

namespace screens {

void registerResultScreens(engine::SceneManager& scenes) {
  scenes.registerScene("win", [] { return std::make_unique<Win>(); });
  scenes.registerScene("win20", [] { return std::make_unique<Win20>(); });
  scenes.registerScene("lose", [] { return std::make_unique<Lose>(); });
}

}  // namespace screens
