#pragma once
#include "engine/platform/ads.hpp"

// The two ad networks and what outlives the menu that sets them up: its listeners, the reward guard,
// the retry of a video that failed to start and the delay before the app quits. The menu is always
// destroyed before a video completes, so none of this may belong to a menu instance.
namespace screens::adServices {

inline constexpr const char* kBannerProvider = "admob";
inline constexpr const char* kVideoProvider = "vungle";
// Build settings: the video network knows the app by its package identifier, the banner network by an ad unit.
inline constexpr const char* kVideoAppId = "com.glomble.game";
inline constexpr const char* kBannerAdUnitId = "glomble-menu-banner";

inline constexpr long long kVideoReward = 50000;
inline constexpr double kRewardGuardMs = 3000;
inline constexpr double kVideoRetryMs = 2000;
inline constexpr double kQuitDelayMs = 1000;

// Both networks with their listeners; every load of the menu does it again.
void initNetworks();
// The banner at the content's top-left corner on "admob", while show_ads is "true".
void showBanner();

bool onBannerAdEvent(const engine::AdEvent& event);
bool onVideoAdEvent(const engine::AdEvent& event);
void retryVideoAd();

// 1 from a credited view until the guard runs out: no completed view is credited meanwhile.
int flag_video();
void clearVideoFlag();

// The menu's "Yes" to its quit question.
void quitAfterDelay();

}  // namespace screens::adServices
