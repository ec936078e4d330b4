#include "screens/screens.hpp"

namespace screens {

void registerMenuScreens(engine::SceneManager&) {}

}  // namespace screens
