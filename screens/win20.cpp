#include "screens/win20.hpp"

#include "engine/platform/runtime.hpp"
#include "screens/win.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "shell/ui_scales.hpp"

namespace screens {

void Win20::create(engine::Group& view, const engine::ValueMap&) {
  auto& screen = engine::runtime().screen();
  W_ = screen.contentWidth;
  H_ = screen.contentHeight;
  uiScale_ = device::profile().isTablet ? 1 : uiScales::kWin;

  results::makeBackdrop(view, W_, H_);
  results::newScaledImage(&view, "win20_bg.png", 460, 357, W_ / 2, H_ / 2, uiScale_)->name = "panel";
  const double buttonsY = 0.68 * H_ + (uiScale_ > 1 ? 45 : 0);
  buttons::newImageButton(view, "menu", 50, 50, 0.45 * W_, buttonsY, uiScale_,
                           [this](const engine::TouchEvent& e) { return menuButtonPress(e); });
  buttons::newImageButton(view, "reset_game", 50, 50, 0.55 * W_, buttonsY, uiScale_,
                           [this](const engine::TouchEvent& e) { return resetButtonPress(e); });
}

void Win20::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase == engine::Phase::Did) prepareWin20();
}

void Win20::prepareWin20() {
  auto& g = shell::game();
  const device::Profile& dev = device::profile();
  engine::runtime().audio().stop(1);
  sfx::playTrack(2);

  // Kept off the view so that they do not slide with it.
  score_ = functions::createTextWithShadow("", W_ / 2 + 20, 0.555 * H_, g.fontName, 20 * uiScale_, 1);
  results::nameText(score_, "scoreText");
  score_.text->color = {0, 0, 0, 1};
  if (dev.is_iPad) results::moveText(score_, 0, -5);
  if (uiScale_ > 1) results::moveText(score_, 0, score_.text->height() / 2);
  showScore(score_.text, static_cast<double>(g.karmaPoints), 1000);

  attempts_ = functions::createTextWithShadow(g.jugadas, 0.565 * W_, 0.616 * H_, g.fontName, 22 * uiScale_, 2);
  results::nameText(attempts_, "attemptsText");
  attempts_.text->color = {0, 0, 0, 1};
  // Text and shadow take the same anchors, or the shadow would come away from its text.
  for (engine::Text* t : {attempts_.text.get(), attempts_.shadow.get()}) {
    t->anchorX = 0;
    t->anchorY = 0.5;
  }
  if (dev.is_iPad) results::moveText(attempts_, 12, -12);
  if (uiScale_ > 1) results::moveText(attempts_, 0, 0.8 * attempts_.text->height());
}

bool Win20::menuButtonPress(const engine::TouchEvent&) {
  close("menu");
  return false;
}

bool Win20::resetButtonPress(const engine::TouchEvent&) {
  close("reset");
  return false;
}

void Win20::close(const std::string& action) {
  sfx::playEffect(sfx::effects().tapSound);
  auto& scenes = engine::runtime().scenes();
  // Stored before the overlay is told to close, because hide reads it.
  scenes.setVariable("resetAction", action);
  scenes.hideOverlay(engine::Effect::SlideRight, 400);
}

// Runs on hide and again on destroy.
void Win20::clean() {
  results::removeText(score_);
  results::removeText(attempts_);
}

void Win20::hide(engine::Phase phase) {
  // Acting in one phase only keeps the parent from being told twice for one closing.
  if (phase != engine::Phase::Will) return;
  clean();
  // Also when the overlay goes without a press: the win screen then leads to the menu.
  if (auto* parent = dynamic_cast<Win20Parent*>(parentScene()))
    parent->actionFromWin20(engine::asText(engine::runtime().scenes().getVariable("resetAction")));
}

// The view's objects go with the view.
void Win20::destroy() { clean(); }

}  // namespace screens
