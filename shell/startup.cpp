#include "shell/startup.hpp"

#include <cstdio>

#include "engine/platform/runtime.hpp"
#include "engine/platform/system_font.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"

namespace startup {
namespace {

// Whole counters of the stored values: no number, 0 or negative gives the default.
std::optional<long long> positive(const std::string& text) {
  // The number is rounded down first, so "0.5" becomes 0 and gives the default too.
  const auto n = valueStore::wholeNumber(text);
  return n && *n > 0 ? n : std::nullopt;
}

// A stored 3000000000 becomes 2147483647 instead of wrapping to a negative number.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// A default goes back to its file, unless the file is there but unreadable: then it keeps what it holds
// until the game changes the value.
void storeDefault(const std::string& name, const std::string& value) {
  if (!valueStore::unreadable(name)) valueStore::storeValue(name, value);
}

}  // namespace

void loadSavedState() {
  auto& g = shell::game();
  auto& rt = engine::runtime();
  // A first start creates every file: all of them, or none after a crash.
  const valueStore::Unit unit;

  if (const auto j = positive(valueStore::readValue("jugadas.data"))) {
    g.jugadas = *j;
  } else {
    g.jugadas = 0;
    storeDefault("jugadas.data", "0");
  }

  g.fecha_actual = rt.wallClock().todayText();

  g.video = valueStore::readValue("video.fecha");
  const std::string views = valueStore::readValue("video.num");
  g.numViews = clampToInt(valueStore::wholeNumber(views).value_or(0));
  if (g.video.empty() || g.video == "0") {
    g.video = rt.wallClock().todayText();
    g.numViews = 0;
    // The day and its count go together.
    if (!valueStore::unreadable("video.fecha") && !valueStore::unreadable("video.num")) {
      valueStore::storeValue("video.fecha", g.video);
      valueStore::storeValue("video.num", 0);
    }
  }

  // A text that is no number counts as the missing file's 0.
  const long long furthest = valueStore::wholeNumber(valueStore::readValue("furthestLVL.data")).value_or(0);
  g.furthestLVL = clampToInt(furthest);
  if (furthest == 0) {
    g.furthestLVL = 1;
    storeDefault("furthestLVL.data", "1");
  }

  g.rate = valueStore::readValue("rate.data");
  if (g.rate.empty() || g.rate == "0") {
    g.rate = "NO";
    storeDefault("rate.data", g.rate);
  }

  g.show_ads = valueStore::readValue("show_ads.data");
  if (g.show_ads.empty() || g.show_ads == "0") {
    g.show_ads = "true";
    storeDefault("show_ads.data", g.show_ads);
  }

  if (const auto r = positive(valueStore::readValue("resumeLVL.data"))) {
    g.resumeLVL = clampToInt(*r);
  } else {
    g.resumeLVL = 1;
    storeDefault("resumeLVL.data", "1");
  }

  g.lives = clampToInt(positive(valueStore::readValue("lives.data")).value_or(1));
  g.karmaPoints = positive(valueStore::readValue("karmaPoints.data")).value_or(0);
}

void logMemory() {
  auto& rt = engine::runtime();
  char memory[64];
  std::snprintf(memory, sizeof memory, "MEMORY = %.3f KB", static_cast<double>(engine::heapBytesInUse()) / 1024.0);
  // Texture bytes are shown in megabytes: 3145728 prints as 3.
  common_libs::print(memory, "TEXTURE = " + common_libs::text(static_cast<double>(rt.resources().textureBytes()) / 1048576.0));
}

void startAudio() {
  // Has to come first so that channel 1 has its volume when the track starts.
  sfx::init();
  sfx::playTrack(1);
}

void startGame() {
  auto& g = shell::game();
  common_libs::botones();
  // Sound and music are switched on at each start; no stored value is read for them.
  g.soundOn = 1;
  g.musicOn = 1;
  g.starsWin = 0;
  // The first numbers are the single bits 1, 2 and 4, the second ones sums of them: 7 = 1 + 2 + 4,
  // 5 = 1 + 4, 3 = 1 + 2. The wall and coin sums each leave out their own bit.
  g.playerCollisionFilter = {1, 7};
  g.wallCollisionFilter = {2, 5};
  g.coinCollisionFilter = {4, 3};
  // Belongs to no scene: it fires even if a key has already changed the scene.
  engine::core().timers.after(100, startAudio);
  engine::runtime().scenes().gotoScene("splash", {engine::Effect::Fade, 400, {}, false});
}

void run(const Options& options) {
  auto& rt = engine::runtime();
  auto& g = shell::game();
  const engine::DeviceInfo& info = rt.device();
  std::optional<std::pair<double, double>> inches;
  // The size is passed on only when both sides are known; with one missing, the device is not
  // classed as a tablet.
  if (info.displayInchesWidth && info.displayInchesHeight) inches = {{*info.displayInchesWidth, *info.displayInchesHeight}};
  const device::Profile& profile = device::load(info.modelName, info.environment, inches);
  // A given seed makes the random draws repeatable from run to run.
  shell::random::seed(options.seed.value_or(static_cast<std::uint64_t>(rt.wallClock().nowSeconds())));
  sfx::load();

  rt.native().hideStatusBar();
  // Set before the first print below, which writes nothing while the flag is false.
  g.modo_debug = false;
  if (options.debug) g.modo_debug = true;
  g.fontName = profile.isSimulator ? engine::systemFont() : "Fredoka One";

  const engine::Screen& s = rt.screen();
  common_libs::print(info.modelName);
  common_libs::print(s.contentWidth, s.contentHeight);
  common_libs::print(s.originX(), s.originY());
  common_libs::print(s.pixelHeight, s.pixelWidth);
  if (!profile.isSimulator && inches) common_libs::print(inches->first, inches->second);
  // The cast keeps the fraction: 2048 by 1536 pixels logs 1.3333333333333, where integer division
  // would log 1.
  common_libs::print(static_cast<double>(s.pixelHeight) / s.pixelWidth);

  // Runs before startGame so that the stored values are in place when the first scene is asked
  // for.
  loadSavedState();

  if (g.modo_debug) engine::core().timers.every(15000, 0, [](int) { logMemory(); });
  startGame();
}

}  // namespace startup
