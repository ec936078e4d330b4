#include "screens/ad_services.hpp"

#include "engine/platform/runtime.hpp"
#include "shell/common_libs.hpp"
#include "shell/game_state.hpp"
#include "shell/value_store.hpp"

namespace screens::adServices {
namespace {

int g_flagVideo = 0;

void reward() {
  auto& g = shell::game();
  if (g_flagVideo == 0) {
    g_flagVideo = 1;
    g.karmaPoints += kVideoReward;
    valueStore::storeValue("karmaPoints.data", g.karmaPoints);
    engine::core().timers.after(kRewardGuardMs, clearVideoFlag);
  }
  // A view reported again inside the guard pays nothing but still brings the player back.
  showBanner();
  engine::runtime().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {{"backFromVideo", true}}, false});
}

}  // namespace

void initNetworks() {
  auto& ads = engine::runtime().ads();
  ads.init(kVideoProvider, kVideoAppId, onVideoAdEvent);
  ads.init(kBannerProvider, kBannerAdUnitId, onBannerAdEvent);
}

void showBanner() {
  if (shell::game().show_ads != "true") return;
  auto& ads = engine::runtime().ads();
  ads.setCurrentProvider(kBannerProvider);
  ads.show("banner", {0, 0, false});
}

bool onBannerAdEvent(const engine::AdEvent& event) {
  // Again at once, on whichever network is current now, as often as it fails.
  if (event.isError) engine::runtime().ads().show("banner", {0, 0, false});
  return true;
}

bool onVideoAdEvent(const engine::AdEvent& event) {
  if (event.type == "adStart" && event.isError)
    engine::core().timers.after(kVideoRetryMs, retryVideoAd);
  else if (event.type == "adView" && event.isCompletedView)
    reward();
  return true;
}

void retryVideoAd() { engine::runtime().ads().show("interstitial", {0, 0, true}); }

int flag_video() { return g_flagVideo; }

void clearVideoFlag() { g_flagVideo = 0; }

void quitAfterDelay() {
  // The same quit as the key handler's "Yes", only later.
  engine::core().timers.after(kQuitDelayMs, [] { common_libs::boton_volver_switch(1); });
}

}  // namespace screens::adServices
