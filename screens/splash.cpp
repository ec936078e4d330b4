/*
 * Shows one centred picture and fades to the menu a second after the scene is fully in.
 */
#include "screens/splash.hpp"

#include "engine/platform/runtime.hpp"

namespace screens {

void Splash::create(engine::Group& view, const engine::ValueMap&) {
  auto& rt = engine::runtime();
  auto img = rt.display().newImage(&view, "splash_screen.png", 1425, 900);
  img->x = rt.screen().contentWidth / 2.0;
  img->y = rt.screen().contentHeight / 2.0;
  image_ = img;
}

void Splash::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase != engine::Phase::Did) return;
  splashtimer_ = after(1000, [] { engine::runtime().scenes().gotoScene("menu", {engine::Effect::Fade, 1000, {}, false}); });
}

void Splash::hide(engine::Phase phase) {
  // Without this the timer could still fire and open the menu after the scene has begun to leave.
  if (phase == engine::Phase::Will) engine::core().timers.cancel(splashtimer_);
}

void Splash::destroy() { image_.remove(); }

}  // namespace screens
