#include "screens/win.hpp"

#include <algorithm>

#include "engine/platform/runtime.hpp"
#include "sheets/sequences.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "shell/ui_scales.hpp"
#include "shell/value_store.hpp"

namespace screens {

Win::Win() {
  const valueStore::Unit unit;  // the next level and the credits: both or neither after a crash
  // After level 20 this stores 21, which the menu reads as no level and turns into 1.
  const int next = results::thisLevel() + 1;
  valueStore::storeValue("resumeLVL.data", next);
  valueStore::storeValue("karmaPoints.data", shell::game().karmaPoints);
}

void Win::create(engine::Group& view, const engine::ValueMap&) {
  auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
  const device::Profile& dev = device::profile();
  uiScale_ = dev.isTablet ? 1 : uiScales::kWin;

  results::makeBackdrop(view, w_, h_);
  results::newScaledImage(&view, "win.png", 342, 384, w_ / 2, h_ / 2, uiScale_);

  double starsY = 0.37 * h_;
  if (uiScale_ > 1) starsY -= 0.35 * 67;
  if (dev.is_iPad) starsY = h_ / 3 + 43.5;
  const int stars = std::clamp(shell::game().starsWin, 0, 3);
  auto starsImage =
      results::newScaledImage(&view, std::to_string(stars) + "_stars.png", 232, 67, w_ / 2, starsY, uiScale_);
  starsImage->name = "stars";

  resultsPanelY_ = starsY + 2 * 67 * uiScale_;
  results::newScaledImage(&view, "win_bg.png", 232, 203, w_ / 2, resultsPanelY_, uiScale_);

  const double buttonsY = resultsPanelY_ + 203 / 2.0 + 50 * uiScale_;
  buttons::newImageButton(view, "menu", 50, 50, 0.45 * w_, buttonsY, uiScale_,
                           [this](const engine::TouchEvent& e) { return menuButtonPress(e); });
  buttons::newImageButton(view, "play", 50, 50, 0.5 * w_, buttonsY, uiScale_,
                           [this](const engine::TouchEvent& e) { return continueButtonPress(e); });
}

void Win::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase == engine::Phase::Will) {
    prepareWinScreen();
    engine::runtime().scenes().removePreviousScene();
    showLivesIcons();
    // They are not part of the view and would otherwise stand over the outgoing scene during the
    // transition.
    setResultsVisible(false);
    return;
  }
  setResultsVisible(true);
  if (results::thisLevel() != results::kLastLevel) return;
  // Cleaned first because the texts and icons outside the view would otherwise show over the
  // overlay.
  win20Delay_ = after(2500, [this] {
    clean();
    engine::runtime().scenes().showOverlay("win20", {engine::Effect::SlideDown, 500, {}, true});
  });
}

void Win::prepareWinScreen() {
  auto& g = shell::game();
  const device::Profile& dev = device::profile();
  const int next = results::thisLevel() + 1;
  // The furthest level only rises here: winning level 3 again with 10 reached changes nothing and
  // writes nothing.
  if (next > g.furthestLVL) {
    g.furthestLVL = next;
    valueStore::storeValue("furthestLVL.data", g.furthestLVL);
  }
  // Comes before the lives text and the icons are made, so both show at least one life.
  if (g.lives <= 0) g.lives = 1;

  scoreText_ = functions::createTextWithShadow("", w_ / 2 + 10, 0.461 * h_, g.fontName, 20 * uiScale_, 1);
  results::nameText(scoreText_, "scoreText");
  scoreText_.text->color = {0, 0, 0, 1};
  if (dev.is_iPad) results::moveText(scoreText_, 10, 0);
  if (results::isShortTablet()) results::moveText(scoreText_, 0, -2.5);
  showScore(scoreText_.text, static_cast<double>(g.karmaPoints), 1000);

  timeText_ = functions::createTextWithShadow(g.thisTime.value_or(0), 0.51 * w_, resultsPanelY_, g.fontName,
                                              20 * uiScale_, 1);
  results::nameText(timeText_, "timeText");
  timeText_.text->color = {0, 0, 0, 1};
  timeText_.shadow->y = resultsPanelY_;

  // The level's own lives text goes with the level; this one is the screen's.
  livesText_ = functions::createTextWithShadow(g.lives, 0.53 * w_, 0.61 * h_, g.fontName, 20, 1);
  results::nameText(livesText_, "livesText");
  livesText_.text->color = {1, 1, 1, 1};
  if (dev.is_iPad || dev.isTablet) results::moveText(livesText_, 0, -6);

  sfx::playEffect(sfx::effects().awesomeSound);
}

void Win::showLivesIcons() {
  // Makes a repeated call replace the row instead of adding a second one on top.
  clearLivesIcons();
  auto& d = engine::runtime().display();
  // The row has six places: 2 lives give two lit and four unlit icons, 9 lives give six lit.
  const int lit = std::min(shell::game().lives, 6);
  const double y = resultsPanelY_ + 0.35 * 203 * uiScale_;
  for (int i = 0; i < 6; ++i) {
    // With no parent given, the icon does not go away with the view; livesIcons_ is what lets
    // clearLivesIcons find it.
    auto icon = i < lit ? d.newImage(nullptr, "life_on.png", 14, 14) : d.newImage(nullptr, "life_off.png", 13, 13);
    icon->x = 0.5 * w_ + 15 * i;
    icon->y = y;
    icon->name = i < lit ? "lifeOn" : "lifeOff";
    livesIcons_.emplace_back(icon);
  }
}

void Win::setResultsVisible(bool visible) {
  for (const auto* text : {&scoreText_, &timeText_, &livesText_}) results::setVisible(*text, visible);
  for (auto& icon : livesIcons_)
    if (auto* i = icon.get()) i->isVisible = visible;
}

void Win::clearLivesIcons() {
  for (auto& icon : livesIcons_) icon.remove();
  livesIcons_.clear();
}

// May run more than once for one screen, from the timer, hide and destroy, so anything added here
// must bear a repeat.
void Win::clean() {
  results::removeText(scoreText_);
  results::removeText(timeText_);
  results::removeText(livesText_);
  clearLivesIcons();
}

bool Win::continueButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  auto& g = shell::game();
  const int level = results::thisLevel();
  // On level 20 there is no next level, so the press only plays the tap and the player waits for
  // the overlay.
  if (level >= 1 && level < results::kLastLevel) {
    g.thisLevel = level + 1;
    engine::runtime().scenes().gotoScene("level" + std::to_string(level + 1), {engine::Effect::Fade, 400, {}, false});
  }
  return false;
}

bool Win::menuButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  return false;
}

void Win::actionFromWin20(const std::string& action) {
  auto& scenes = engine::runtime().scenes();
  // Any action other than "reset" leads to the menu and leaves the progress as it is.
  if (action != "reset") {
    // The overlay's music plays on into the menu.
    scenes.gotoScene("menu", {engine::Effect::SlideLeft, 400, {}, false});
    return;
  }
  // Groups the two writes below, so the furthest and the resume level go back to 1 together.
  const valueStore::Unit unit;
  auto& g = shell::game();
  g.jugadas = 0;  // in memory only: the stored count comes back at the next start
  g.furthestLVL = 1;
  valueStore::storeValue("furthestLVL.data", 1);
  g.resumeLVL = 1;
  valueStore::storeValue("resumeLVL.data", 1);
  g.starsWin = 0;
  engine::runtime().audio().stop(1);
  sfx::playTrack(1);
  scenes.gotoScene("level1", {engine::Effect::SlideLeft, 400, {}, false});
}

void Win::hide(engine::Phase phase) {
  if (phase != engine::Phase::Will) return;
  // Done as the scene starts to leave, so the texts do not hang over the next one.
  clean();
  // Keeps the final overlay from opening over another scene when the player leaves within the 2.5
  // seconds.
  engine::core().timers.cancel(win20Delay_);
}

// The view's objects go with the view.
void Win::destroy() {
  common_libs::removeVolumeDisplay();
  clean();
}

}  // namespace screens
