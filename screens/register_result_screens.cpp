#include "screens/screens.hpp"

namespace screens {

void registerResultScreens(engine::SceneManager&) {}

}  // namespace screens
