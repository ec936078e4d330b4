#include "app/game.hpp"

#include <set>

#include "legacy/legacy.hpp"
#include "play/levels.hpp"
#include "screens/ad_services.hpp"
#include "screens/screens.hpp"
#include "shell/config.hpp"
#include "shell/game_state.hpp"
#include "shell/startup.hpp"

namespace app {

engine::RuntimeOptions runtimeOptions(const CommandLine& cl, const std::string& assetDir) {
  engine::RuntimeOptions ro;
  ro.headless = cl.headless;
  ro.windowWidth = cl.window.first;
  ro.windowHeight = cl.window.second;
  ro.content = cl.content;
  ro.contentRule = config::contentArea;
  ro.assetDir = assetDir;
  ro.windowTitle = "Glomble";
  ro.appName = "glomble";
  ro.adNetworks = {.banner = screens::adServices::kBannerProvider, .video = screens::adServices::kVideoProvider};
  ro.runMs = cl.runMs;
  ro.dataDir = cl.dataDir;
  ro.today = cl.today;
  ro.device = engine::makeDeviceInfo(cl.model, cl.device, cl.inches);
  ro.logFrameTimes = cl.debug;
  ro.showPlatformMessages = cl.debug;
  if (cl.adsFail) ro.adsFailure = engine::adsFailureFromName(*cl.adsFail).value_or(engine::AdsFailure::None);
  return ro;
}

void registerScenes(engine::SceneManager& scenes) {
  screens::registerSplash(scenes);
  screens::registerMenuScreens(scenes);
  screens::registerResultScreens(scenes);
  play::registerLevels(scenes);
  legacy::registerScenes(scenes);
}

void startGame(engine::Runtime& rt, const CommandLine& options) {
  startup::run({options.debug, options.seed});
  // A way into scenes that nothing else leads to; an unknown name is the caller's to report.
  if (options.scene && rt.scenes().isRegistered(*options.scene))
    rt.scenes().gotoScene(*options.scene, {engine::Effect::Fade, 400, {}, false});
}

std::string sceneNamesText(const engine::SceneManager& scenes) {
  const std::vector<int> levels = play::levelNumbers();
  std::set<std::string> levelNames;
  for (int n : levels) levelNames.insert("level" + std::to_string(n));
  std::string text;
  const auto add = [&](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
  // The levels as one range where there is no gap among them.
  if (!levels.empty() && levels.back() - levels.front() + 1 == static_cast<int>(levels.size()))
    add("level" + std::to_string(levels.front()) + " to level" + std::to_string(levels.back()));
  else
    for (int n : levels) add("level" + std::to_string(n));
  for (const auto& name : scenes.names())
    if (!levelNames.contains(name)) add(name);
  return text;
}

nlohmann::json gameState() {
  const shell::GameState& g = shell::game();
  // An unset value becomes JSON null, so its key is present in each dump and readers needn't test
  // for it.
  auto optional = [](const std::optional<int>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
  return {
      {"thisLevel", optional(g.thisLevel)},
      {"resumeLVL", g.resumeLVL},
      {"furthestLVL", g.furthestLVL},
      {"lives", g.lives},
      {"karmaPoints", g.karmaPoints},
      {"jugadas", g.jugadas},
      {"rate", g.rate},
      {"show_ads", g.show_ads},
      {"video", g.video},
      {"numViews", g.numViews},
      {"fecha.actual", g.fecha_actual},
      {"soundOn", g.soundOn},
      {"musicOn", g.musicOn},
      {"starsWin", g.starsWin},
      {"thisTime", optional(g.thisTime)},
      {"fontName", g.fontName},
      {"modo_debug", g.modo_debug},
  };
}

}  // namespace app
