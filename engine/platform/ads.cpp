#include "engine/platform/ads.hpp"

#include <algorithm>

#include "engine/core/core.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/dialogs.hpp"

namespace engine {
namespace {

constexpr const char* kBanner = "banner";
constexpr const char* kVideo = "interstitial";

constexpr Color kBannerColor{0.98, 0.84, 0.30, 1};
constexpr Color kBannerEdgeColor{0.55, 0.42, 0.05, 1};
constexpr Color kBannerTextColor{0.20, 0.15, 0.02, 1};
constexpr Color kVideoColor{0.07, 0.08, 0.13, 1};
constexpr Color kVideoTextColor{0.92, 0.92, 0.96, 1};

}  // namespace

std::optional<AdsFailure> adsFailureFromName(std::string_view name) {
  if (name == "banner") return AdsFailure::Banner;
  if (name == "video-start") return AdsFailure::VideoStart;
  if (name == "no-video") return AdsFailure::NoVideo;
  return std::nullopt;
}

Ads::Ads(Display& display, Input& input, double contentWidth, double contentHeight, const AdNetworkNames& names,
         AdsFailure failure)
    : display_(display),
      input_(input),
      width_(contentWidth),
      height_(contentHeight),
      failure_(failure),
      networks_{Network{names.banner, kBanner}, Network{names.video, kVideo}} {}

Ads::~Ads() {
  // Both timers call back into this object, so they must not outlive it. The check covers a core
  // that is already gone.
  if (hasCore()) {
    core().timers.cancel(countdown_);
    core().timers.cancel(delivery_);
  }
  banner_.remove();
  video_.remove();
}

Ads::Network* Ads::network(const std::string& name) {
  for (auto& n : networks_)
    if (n.name == name) return &n;
  return nullptr;
}

const Ads::Network* Ads::network(const std::string& name) const {
  for (const auto& n : networks_)
    if (n.name == name) return &n;
  return nullptr;
}

void Ads::init(const std::string& provider, const std::string& appId, Listener listener) {
  Network* net = network(provider);
  if (!net) {
    logError("ads: unknown provider \"" + provider + "\"");
    return;
  }
  net->initialised = true;
  net->appId = appId;
  net->listener = std::move(listener);
  logInfo("ads: " + provider + " initialised with \"" + appId + "\"");
  post(provider, "init");
}

// An unknown name leaves the previous provider current. A provider may be chosen before it is
// initialised, as that is checked when something is shown.
void Ads::setCurrentProvider(const std::string& provider) {
  if (!network(provider)) {
    logError("ads: unknown provider \"" + provider + "\"");
    return;
  }
  current_ = provider;
}

// Null tells show() to stop, and the refusal is logged without posting an event, so the listener
// does not hear of it.
Ads::Network* Ads::showingNetwork(const std::string& kind) {
  Network* net = network(current_);
  if (!net) {
    logError("ads: no current provider to show a " + kind + " on");
    return nullptr;
  }
  if (!net->initialised) {
    logError("ads: " + net->name + " is not initialised");
    return nullptr;
  }
  // Each stand-in network carries one kind of ad, as the real ones the game uses do; the others it ignores.
  if (net->kind != kind) {
    logInfo("ads: " + net->name + " shows no " + kind);
    return nullptr;
  }
  return net;
}

void Ads::show(const std::string& kind, AdShowOptions options) {
  // Past this check a kind other than the banner can be treated as the video, which the if/else
  // below relies on.
  if (kind != kBanner && kind != kVideo) {
    logError("ads: unknown ad kind \"" + kind + "\"");
    return;
  }
  Network* net = showingNetwork(kind);
  if (!net) return;
  if (kind == kBanner)
    showBanner(*net, options.x, options.y);
  else
    showVideo(*net, options.backKeyCloses);
}

bool Ads::isAvailable(const std::string& kind) const {
  const Network* net = network(current_);
  if (!net || !net->initialised || net->kind != kind) return false;
  if (kind == kBanner) return failure_ != AdsFailure::Banner;
  // Under VideoStart a video still counts as available, although its first start fails.
  return failure_ != AdsFailure::NoVideo;
}

// Posts no event, unlike the end of a video.
void Ads::hide() { banner_.remove(); }

namespace {

// The banner lies over the scenes and goes dark with them: while a scene fades out and the next fades in, it
// is drawn as bright as the brightest scene view, so it never shines alone on a black screen.
class SceneLitGroup final : public Group {
public:
  explicit SceneLitGroup(const Group& scenes) : scenes_(scenes) {}

  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override {
    // Multiplying the parent alpha passes the dimming on to the strip and the text inside the
    // group, without touching the banner's own alpha.
    Group::draw(r, parentToScreen, parentAlpha * brightness());
  }

private:
  double brightness() const {
    // With no scene views there is nothing to follow, so the banner keeps its full brightness.
    if (scenes_.numChildren() == 0) return 1;
    // The maximum counts, not the sum: visible views at alpha 0.3 and 0.7 give 0.7. If views exist
    // but none is visible, the result is 0 and the banner fades out completely.
    double brightest = 0;
    for (const auto& view : scenes_.children())
      if (view->isVisible) brightest = std::max(brightest, std::clamp(view->alpha, 0.0, 1.0));
    return brightest;
  }

  // Held by reference, so the scene layer must outlive this group.
  const Group& scenes_;
};

}  // namespace

void Ads::showBanner(Network& net, double x, double y) {
  // The old banner goes before the failure check, so a show that fails leaves no banner up.
  banner_.remove();
  if (failure_ == AdsFailure::Banner) {
    post(net.name, "failed", true);
    return;
  }
  auto banner = std::shared_ptr<Group>(new SceneLitGroup(display_.sceneLayer()));
  display_.systemLayer().insert(banner);
  // Dialogs and videos come up above the banner, whenever it was shown.
  banner->toBack();
  banner->name = "adBanner";
  auto strip = display_.newRect(banner.get(), x, y, kBannerWidth, kBannerHeight);
  // Anchoring the strip at its top-left corner makes x, y that corner. The text keeps its own
  // anchor and is placed at the strip's middle: for x = 100, y = 20 that is 334, 50.
  strip->anchorX = strip->anchorY = 0;
  strip->fill = kBannerColor;
  strip->stroke = kBannerEdgeColor;
  strip->strokeWidth = 2;
  auto text = display_.newText(banner.get(), "Ad · " + net.name, x + kBannerWidth / 2, y + kBannerHeight / 2,
                               systemFont(), kBannerHeight * 0.45);
  text->color = kBannerTextColor;
  banner_ = banner;
  post(net.name, "shown");
}

void Ads::showVideo(Network& net, bool backKeyCloses) {
  // A second request leaves the running video alone and posts nothing.
  if (video_) {
    logInfo("ads: a video is already playing");
    return;
  }
  // VideoStart fails while videoStartFailed_ is still false; the flag set below lets the next
  // attempt through. NoVideo fails regardless of the flag.
  const bool failsToStart = failure_ == AdsFailure::NoVideo || (failure_ == AdsFailure::VideoStart && !videoStartFailed_);
  if (failsToStart) {
    videoStartFailed_ = true;
    // A failed start is an "adStart" with the error flag set; no "adEnd" follows it.
    post(net.name, "adStart", true);
    return;
  }

  auto card = display_.newGroup(&display_.systemLayer());
  card->name = "adVideo";
  display_.newRect(card.get(), width_ / 2, height_ / 2, width_, height_)->fill = kVideoColor;
  auto caption = display_.newText(card.get(), "Reward video · " + net.name, width_ / 2, height_ * 0.35, systemFont(), 40);
  caption->color = kVideoTextColor;
  auto countdown = display_.newText(card.get(), std::to_string(kVideoSeconds), width_ / 2, height_ * 0.55,
                                    systemFont(), 120);
  countdown->name = "adVideoCountdown";
  countdown->color = kVideoTextColor;
  auto close = newSystemButton(display_, input_, *card, "Close", width_ - 110, 60, 160, 64, [this] { endVideo(false); });
  close->name = "adVideoClose";
  // Paired with popModal() in endVideo(), which is why the card should be taken down through that
  // method.
  input_.pushModal(card);

  video_ = card;
  // Remembered here because the current provider may change while the video plays, and the closing
  // events belong to the one that started it.
  videoProvider_ = net.name;
  videoClosesOnBack_ = backKeyCloses;
  post(net.name, "adStart");
  // The timer holds a handle and locks it on use, so it copes with a label that has gone.
  Handle<Text> counter = countdown;
  // The label starts at 5; runs 1 to 4 set it to 4, 3, 2 and 1, and run 5 ends the video as
  // completed.
  countdown_ = core().timers.every(1000, kVideoSeconds, [this, counter](int passed) {
    if (passed < kVideoSeconds) {
      if (auto t = counter.lock()) t->setText(std::to_string(kVideoSeconds - passed));
    } else {
      endVideo(true);
    }
  });
}

// The close button, the back key and the countdown all end here. Whichever comes first takes the
// card down, and a later call finds none and returns without posting twice.
void Ads::endVideo(bool completed) {
  auto card = video_.lock();
  if (!card) return;
  // Left running, the countdown of a video closed early could end the next one as completed.
  core().timers.cancel(countdown_);
  input_.popModal(card.get());
  video_.remove();
  // "adView" marks a video watched to its end and is posted ahead of "adEnd"; a video closed early
  // yields "adEnd" alone.
  if (completed) post(videoProvider_, "adView", false, true);
  post(videoProvider_, "adEnd");
}

bool Ads::onKey(const KeyEvent& key) {
  if (!video_ || !videoClosesOnBack_ || key.phase != KeyPhase::Up) return false;
  if (!isBackKey(key.keyName)) return false;
  endVideo(false);
  return true;
}

void Ads::post(const std::string& provider, std::string type, bool isError, bool isCompletedView) {
  posted_.push_back(AdEvent{provider, std::move(type), isError, isCompletedView});
  // One pending timer serves a whole batch: "adView" and "adEnd" posted together arrive in that
  // order in a single delivery.
  if (!core().timers.isPending(delivery_)) delivery_ = core().timers.after(0, [this] { deliverPosted(); });
}

void Ads::deliverPosted() {
  // What a listener posts in turn waits for the next delivery.
  const auto events = std::move(posted_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before listeners
  // can post into it.
  posted_.clear();
  for (const auto& ev : events) {
    const Network* net = network(ev.provider);
    // The listener of the moment: a network initialised again since the event was posted answers through its new one.
    if (net && net->listener) {
      // The copy keeps the function alive while it runs, even if the listener calls init() and so
      // replaces net->listener. Its bool result is not used.
      const Listener fn = net->listener;
      fn(ev);
    }
  }
}

}  // namespace engine
