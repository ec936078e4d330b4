#include "screens/menu.hpp"

#include <cmath>

#include "engine/platform/runtime.hpp"
#include "screens/ad_services.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/level_count.hpp"
#include "shell/sfx.hpp"
#include "shell/ui_scales.hpp"
#include "shell/value_store.hpp"

namespace screens {
namespace {

constexpr double kButtonWidth = 213, kButtonHeight = 63;
constexpr double kPanelHeight = 388;

// A stored resume level names a level only as a whole number from 1 to the last level.
int levelFromStoredText(const std::string& text) {
  const auto n = valueStore::number(text);
  if (!n || std::floor(*n) != *n || *n < 1 || *n > shell::kLevelCount) return 1;
  return static_cast<int>(*n);
}

}  // namespace

Menu::Menu() {
  const auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
  adServices::initNetworks();
}

void Menu::create(engine::Group& view, const engine::ValueMap&) {
  auto& display = engine::runtime().display();
  uiScale_ = device::profile().isTablet ? 1 : uiScales::kMenu;
  adServices::showBanner();

  auto background = display.newImage(&view, "bg.png", 1550, 979);
  background->x = w_ / 2;
  background->y = h_ / 2;
  background_ = background;

  auto panel = display.newImage(&view, "menu_bg.png", 345, kPanelHeight);
  panel->x = w_ / 2;
  panel->y = 0.4 * h_;
  panel->xScale = panel->yScale = uiScale_;
  panel_ = panel;

  const double step = kButtonHeight + 10 * uiScale_;
  const double settingsY = 0.4 * h_ - kPanelHeight / 4;
  settingsButton_ = addButton(view, "settings_btn", settingsY, [this](const auto& e) { return settingsButtonPress(e); });
  playButton_ = addButton(view, "play_btn", settingsY + step, [this](const auto& e) { return playButtonPress(e); });
  exitButton_ = addButton(view, "exit_btn", settingsY + 2 * step, [this](const auto& e) { return exitButtonPress(e); });
}

std::shared_ptr<buttons::Button> Menu::addButton(engine::Group& view, const std::string& image, double y,
                                                 buttons::TouchCallback onPress) {
  return buttons::newImageButton(view, image, kButtonWidth, kButtonHeight, w_ / 2, y, uiScale_, std::move(onPress));
}

void Menu::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase != engine::Phase::Will) return;
  prepareMenu();
  engine::runtime().scenes().removePreviousScene();
  playPressed_ = false;
}

void Menu::destroy() {
  common_libs::removeVolumeDisplay();
  background_.remove();
  panel_.remove();
  settingsButton_.remove();
  playButton_.remove();
  exitButton_.remove();
}

void Menu::prepareMenu() {
  adServices::clearVideoFlag();
  auto& g = shell::game();
  // The file keeps what it holds: only the value in memory is mended.
  g.resumeLVL = levelFromStoredText(valueStore::readValue("resumeLVL.data"));
  // Play reads thisLevel, so a visit here replaces whatever level was played last with the resume
  // level.
  g.thisLevel = g.resumeLVL;
}

bool Menu::playButtonPress(const engine::TouchEvent&) {
  // One press is enough: further taps during the 400 ms fade are ignored until show clears the
  // flag.
  if (playPressed_) return false;
  playPressed_ = true;
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().scenes().gotoScene("level" + std::to_string(shell::game().thisLevel.value_or(1)),
                                       {engine::Effect::Fade, 400, {}, false});
  return false;
}

bool Menu::settingsButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().scenes().gotoScene("settings", {engine::Effect::Fade, 400, {}, false});
  return false;
}

bool Menu::exitButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().dialogs().showAlert("Quit Game?", "Are you sure you want to exit this game?", {"Yes", "No"},
                                        [](int index) {
                                          // The index counts from 1 in the order of the labels, so
                                          // 1 is "Yes"; any other answer leaves the game running.
                                          if (index == 1) adServices::quitAfterDelay();
                                        });
  return true;
}

}  // namespace screens
