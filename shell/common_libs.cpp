#include "shell/common_libs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/display/transition.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/device.hpp"

namespace common_libs {
namespace {

engine::Handle<engine::Rect> g_bar;
engine::Handle<engine::Image> g_skin;

}  // namespace

std::string text(double value) {
  char buf[64];
  // 3.0 gives "3" and 0.1 + 0.2 gives "0.3". From 1e15 on, the second format takes over and writes
  // "1e+15"; infinities and NaN go there too.
  if (std::trunc(value) == value && std::abs(value) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else
    std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

// Defined here so that the print template in the header needs no engine log header.
void detail::writeEntry(const std::string& entry) { engine::consoleWrite(entry); }

void botones() {
  engine::runtime().input().addKeyListener([](const engine::KeyEvent& e) { return pulsado_boton(e.keyName, e.phase); });
}

bool pulsado_boton(const std::string& keyName, engine::KeyPhase phase) {
  if (phase == engine::KeyPhase::Up) print("se ha pulsado la tecla: " + keyName);
  if (phase != engine::KeyPhase::Up) return true;
  if (keyName == "menu" || keyName == "m")
    boton_menu();
  else if (engine::isBackKey(keyName))
    boton_volver();
  else if (keyName == "volumeUp" || keyName == "+" || keyName == "numPad+")
    boton_volumen(0.2);
  else if (keyName == "volumeDown" || keyName == "-" || keyName == "numPad-")
    boton_volumen(-0.2);
  else
    print("tecla no mapeada");
  return true;  // no key reaches the system's own handling
}

void boton_menu() {
  auto& scenes = engine::runtime().scenes();
  const std::string current = scenes.currentName();
  print("Escena actual: " + current);
  if (current == "menu") return;
  // With no earlier scene the key does nothing.
  const std::string previous = scenes.previousName();
  if (!previous.empty()) scenes.gotoScene(previous, {engine::Effect::SlideLeft, 800, {}, false});
}

void boton_volver() {
  auto& rt = engine::runtime();
  const std::string current = rt.scenes().currentName();
  print("Escena actual: " + current);
  if (current == "menu") {
    rt.dialogs().showAlert("Quit game", "Do you want to Leave the Game?", {"Yes", "No"}, boton_volver_switch);
    return;
  }
  rt.scenes().gotoScene("menu");
}

void boton_volver_switch(int answer) {
  // Only answer 1 goes on to quit; any other value leaves the game running.
  if (answer != 1) return;
  auto& native = engine::runtime().native();
  if (device::profile().isApple) {
    // Ending at once skips the runtime's end, where the stores still on their way are finished.
    engine::runtime().documents().flush();
    native.exitNow(0);
  } else {
    native.requestExit();
  }
}

void boton_volumen(double step) {
  auto& rt = engine::runtime();
  // Keeps the volume from 0 to 1: a step of 0.2 from 0.9 stops at 1, and one of -0.2 from 0.1
  // stops at 0.
  const double volume = std::clamp(rt.audio().volume() + step, 0.0, 1.0);
  rt.audio().setVolume(volume);
  rt.audio().setMediaVolume(volume);
  print("volumen actual: " + text(volume));
  // Must come before the handles are overwritten below, or the old bar and image could no longer
  // be reached for removal.
  removeVolumeDisplay();

  const double cw = rt.screen().contentWidth, ch = rt.screen().contentHeight;
  auto bar = rt.display().newRect(nullptr, 0, ch / 2, 140 * volume, 86);
  // Anchored at its left edge, the bar grows to the right: at volume 0.5 it is 70 units wide, from
  // cw / 2 - 50 to cw / 2 + 20.
  bar->anchorX = 0;
  bar->x = cw / 2 - 50;
  bar->fill = {13 / 255.0, 162 / 255.0, 16 / 255.0, 1};
  auto image = rt.display().newImage(nullptr, "volume.png", 200, 90);
  image->x = cw / 2;
  image->y = ch / 2;
  engine::TweenOptions barFade;
  barFade.timeMs = 300;
  barFade.delayMs = 1200;
  // The bar is gone after 1200 + 300 = 1500 ms, just when the image starts its 10 ms fade. The
  // fades change only alpha; the objects stay until removeVolumeDisplay.
  engine::tweenTo(bar, {{engine::Prop::Alpha, 0.0}}, barFade);
  engine::TweenOptions skinFade;
  skinFade.timeMs = 10;
  skinFade.delayMs = 1500;
  engine::tweenTo(image, {{engine::Prop::Alpha, 0.0}}, skinFade);
  g_bar = bar;
  g_skin = image;
}

engine::Handle<engine::Rect> barra_volumen() { return g_bar; }
engine::Handle<engine::Image> skin() { return g_skin; }

void removeVolumeDisplay() {
  g_bar.remove();
  g_skin.remove();
}

}  // namespace common_libs
