#include "screens/pause.hpp"

#include "engine/platform/runtime.hpp"
#include "shell/device.hpp"
#include "shell/scene_protocols.hpp"
#include "shell/sfx.hpp"
#include "shell/ui_scales.hpp"

namespace screens {

Pause::Pause() {
  // The overlay's own layout values: the level's frame under it stays as the level made it.
  const auto& screen = engine::runtime().screen();
  width_ = screen.contentWidth;
  height_ = screen.contentHeight;
}

void Pause::create(engine::Group& view, const engine::ValueMap&) {
  auto& display = engine::runtime().display();
  uiScale_ = device::profile().isTablet ? 1 : uiScales::kWin;

  auto background = display.newImage(&view, "bg.png", 1550, 979);
  background->x = width_ / 2;
  background->y = height_ / 2;
  background_ = background;

  auto panel = display.newImage(&view, "paused_bg.png", 250, 135);
  panel->x = width_ / 2;
  panel->y = height_ / 2;
  panel->xScale = panel->yScale = uiScale_;
  panel_ = panel;

  resumeButton_ = addButton(view, "play", 0.47 * width_, [this](const auto& e) { return resumeButtonPress(e); });
  menuButton_ = addButton(view, "menu", 0.53 * width_, [this](const auto& e) { return menuButtonPress(e); });
}

std::shared_ptr<buttons::Button> Pause::addButton(engine::Group& view, const char* image, double x,
                                                  buttons::TouchCallback onPress) {
  return buttons::newImageButton(view, image, 50, 50, x, 0.52 * height_, uiScale_, std::move(onPress));
}

void Pause::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase != engine::Phase::Will) return;
  auto& audio = engine::runtime().audio();
  // Starts each showing with an empty list, so hide cannot resume channels from an earlier pause.
  pausedChannels_.clear();
  for (int channel = 1; channel <= engine::Audio::kChannels; ++channel) {
    if (!audio.isChannelPlaying(channel)) continue;
    audio.pause(channel);
    pausedChannels_.push_back(channel);
  }
}

void Pause::hide(engine::Phase phase) {
  if (phase != engine::Phase::Will) return;
  auto& rt = engine::runtime();
  // The channels go on before the level hears the action, so anything resumeGame does to the sound
  // comes last and holds.
  for (int channel : pausedChannels_) rt.audio().resume(channel);
  pausedChannels_.clear();
  // Before the first press of the run the variable is unset: the level takes that as "resume".
  const std::string action = engine::asText(rt.scenes().getVariable("pauseAction"));
  // The cast gives null when the parent is absent or not Resumable, and then no one is told.
  if (auto* level = dynamic_cast<shell::Resumable*>(parentScene())) level->resumeGame(action);
}

void Pause::destroy() {
  background_.remove();
  panel_.remove();
  resumeButton_.remove();
  menuButton_.remove();
}

bool Pause::resumeButtonPress(const engine::TouchEvent&) {
  close("resume");
  return false;
}

bool Pause::menuButtonPress(const engine::TouchEvent&) {
  close("menu");
  return false;
}

void Pause::close(const char* action) {
  sfx::playEffect(sfx::effects().tapSound);
  auto& scenes = engine::runtime().scenes();
  // Must be set before the overlay is hidden, because hide reads it to learn which button was
  // pressed.
  scenes.setVariable("pauseAction", std::string(action));
  scenes.hideOverlay(engine::Effect::Fade, 400);
}

}  // namespace screens
