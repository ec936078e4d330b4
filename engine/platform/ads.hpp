#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display.hpp"
#include "engine/input/input.hpp"

namespace engine {

// Which ad path is made to fail, so that the game's answers to each failure can be played.
enum class AdsFailure {
  None,
  Banner,      // every banner show fails
  VideoStart,  // the first video start of the run fails; later starts (the game's retry) play
  NoVideo,     // no video is ever available
};
// "banner", "video-start", "no-video"; none for any other name.
std::optional<AdsFailure> adsFailureFromName(std::string_view name);

struct AdEvent {
  std::string provider;
  // "init"; the banner: "shown" or "failed"; the video: "adStart", "adView", "adEnd".
  std::string type;
  bool isError = false;
  bool isCompletedView = false;
};

// What the app calls its two networks.
struct AdNetworkNames {
  std::string banner = "banners";
  std::string video = "videos";
};

struct AdShowOptions {
  double x = 0, y = 0;         // the banner's top-left corner
  bool backKeyCloses = false;  // the video
};

// The ads service with its two stand-in networks: one shows banners, the other reward videos ("interstitial").
// Listeners hear of their network's events on the event loop, never from inside the call that caused them.
class Ads {
public:
  using Listener = std::function<bool(const AdEvent&)>;

  static constexpr int kVideoSeconds = 5;
  static constexpr double kBannerWidth = 468, kBannerHeight = 60;

  Ads(Display& display, Input& input, double contentWidth, double contentHeight, const AdNetworkNames& names,
      AdsFailure failure = AdsFailure::None);
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  // Initialising again replaces the network's id and listener.
  void init(const std::string& provider, const std::string& appId, Listener listener);
  void setCurrentProvider(const std::string& provider);
  const std::string& currentProvider() const { return current_; }

  // On the current network: "banner" at options.x, options.y (replacing any banner shown),
  // or "interstitial", the full-screen video.
  void show(const std::string& kind, AdShowOptions options = {});
  // Takes the banner away.
  void hide();
  bool isAvailable(const std::string& kind) const;

  // The back key closes a video shown with backKeyCloses; true when it did.
  bool onKey(const KeyEvent& key);

  bool bannerShown() const { return static_cast<bool>(banner_); }
  bool videoPlaying() const { return static_cast<bool>(video_); }

private:
  struct Network {
    std::string name, kind;
    bool initialised = false;
    std::string appId{};
    Listener listener{};
  };
  Network* network(const std::string& name);
  const Network* network(const std::string& name) const;
  // The current network when it is initialised and shows this kind; logs why not otherwise.
  Network* showingNetwork(const std::string& kind);

  void showBanner(Network& net, double x, double y);
  void showVideo(Network& net, bool backKeyCloses);
  void endVideo(bool completed);
  void post(const std::string& provider, std::string type, bool isError = false, bool isCompletedView = false);
  void deliverPosted();

  Display& display_;
  Input& input_;
  double width_, height_;
  AdsFailure failure_;
  std::array<Network, 2> networks_;
  std::string current_;
  Handle<Group> banner_;
  Handle<Group> video_;
  std::string videoProvider_;
  bool videoClosesOnBack_ = false;
  bool videoStartFailed_ = false;
  TimerId countdown_;
  std::vector<AdEvent> posted_;
  TimerId delivery_;
};

}  // namespace engine
