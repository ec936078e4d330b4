#include "screens/lose.hpp"

#include <algorithm>

#include "engine/platform/runtime.hpp"
#include "screens/ad_services.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"
#include "shell/ui_scales.hpp"
#include "shell/value_store.hpp"

namespace screens {
namespace {

// The identifier the video network knows the app by is also the package id in the store address.
const std::string kStorePage = std::string("https://play.google.com/store/apps/details?id=") + adServices::kVideoAppId;
constexpr const char* kVideoKind = "interstitial";

// A button that is already gone is skipped, so callers need not test their handles.
void setLocked(const engine::Handle<buttons::Button>& button, bool locked) {
  auto* b = button.get();
  if (!b) return;
  if (locked)
    b->lock();
  else
    b->unlock();
}

void tell(const std::string& title, const std::string& message) {
  engine::runtime().dialogs().showAlert(title, message, {"OK"}, [](int) {});
}

void gotoLevel(int level, engine::Effect effect, double ms) {
  engine::runtime().scenes().gotoScene("level" + std::to_string(level), {effect, ms, {}, false});
}

}  // namespace

void Lose::create(engine::Group& view, const engine::ValueMap&) {
  auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
  const device::Profile& dev = device::profile();
  uiScale_ = dev.isTablet ? 1 : uiScales::kLose;

  backdrop_ = results::makeBackdrop(view, w_, h_);
  results::newScaledImage(&view, "lose.png", 452, 564, w_ / 2, h_ / 2, uiScale_);

  double offerX = dev.is_iPad ? 0.555 * w_ : 0.545 * w_;
  double skipY = dev.is_iPad ? 0.4 * h_ + 10 : 0.4 * h_;
  double fiveLivesY = skipY + 1.9 * 46;
  if (dev.isTablet) offerX -= 3;
  if (uiScale_ > 1) {
    offerX += 10;
    skipY -= 0.35 * 46;
  }
  const double rateY = fiveLivesY + 2.3 * 46 * uiScale_;
  const double watchY = rateY + 3.2 * 28 * uiScale_;
  const double bottomY = dev.is_iPad ? h_ / 2 + 277 : h_ / 2 + 282 * uiScale_ - 5;

  auto button = [&](const std::string& stem, double width, double height, double x, double y,
                    bool (Lose::*press)(const engine::TouchEvent&), bool lockable) {
    auto onPress = [this, press](const engine::TouchEvent& e) { return (this->*press)(e); };
    return engine::Handle<buttons::Button>(
        buttons::newImageButton(view, stem, width, height, x, y, uiScale_, onPress, lockable));
  };
  skipButton_ = button("skip_level", 112, 46, offerX, skipY, &Lose::skipLevelButtonPress, true);
  fiveLivesButton_ = button("get_5_lives", 112, 46, offerX, fiveLivesY, &Lose::getFiveLivesButtonPress, true);
  rateButton_ = button("rate_us", 68, 28, 0.5 * w_, rateY, &Lose::rateusButtonPress, true);
  watchButton_ = button("watch", 68, 28, 0.5 * w_, watchY, &Lose::watchButtonPress, true);
  button("menu", 50, 50, 0.45 * w_, bottomY, &Lose::menuButtonPress, false);
  button("play", 50, 50, 0.55 * w_, bottomY, &Lose::continueButtonPress, false);

  // Above the view, out of sight until a sequence shows one.
  auto message = [&](const std::string& file, double width, double height) {
    auto img = results::newScaledImage(nullptr, file, width, height, w_ / 2, h_ / 2, uiScale_);
    img->alpha = 0;
    img->name = file.substr(0, file.size() - 4);
    return MessageSequence{img, {}, {}, {}};
  };
  fiveLivesMessage_ = message("5lives.png", 400, 78);
  rateMessage_ = message("rateus_msg.png", 250, 152);
  videoMessage_ = message("watch_msg.png", 250, 152);
}

void Lose::show(engine::Phase phase, const engine::ValueMap& params) {
  // The credits above the view wait for the screen's fade to end.
  if (phase == engine::Phase::Did) {
    results::setVisible(scoreText_, true);
    return;
  }
  // The score text has to exist before the lines below hide it.
  prepareLoseScreen();
  results::setVisible(scoreText_, false);
  if (engine::asFlag(engine::lookup(params, "backFromVideo"))) {
    // Alpha works separately from visibility: when the fade-in ends and the text is made visible,
    // it still does not show over the message.
    setScoreAlpha(0);
    runSequence(videoMessage_, [this] {
      // The other two messages are removed when they finish. This one is kept, so its blinking has
      // to be stopped by hand.
      engine::core().tweens.cancel(videoMessage_.blinking);
      uncover();
      setScoreAlpha(1);
    });
  }
  // The press guards last for one showing; a scene shown again takes presses anew.
  playPressed_ = skipPressed_ = fiveLivesPressed_ = false;
  engine::runtime().scenes().removePreviousScene();
}

void Lose::prepareLoseScreen() {
  const valueStore::Unit unit;  // each action's stores: all of them or none after a crash
  auto& rt = engine::runtime();
  auto& g = shell::game();
  rt.ads().setCurrentProvider(adServices::kVideoProvider);
  const int level = results::thisLevel();
  // Losing level 5 stores 4, and losing level 1 stores 1. This is the default result of a loss;
  // buying a skip or lives overwrites it.
  valueStore::storeValue("resumeLVL.data", std::max(1, level - 1));

  // What is stored counts, whatever the memory holds.
  g.karmaPoints = std::max(0LL, valueStore::wholeNumber(valueStore::readValue("karmaPoints.data")).value_or(0));
  // The balance must be loaded by now, as the text shows it and the locks below compare against
  // it.
  makeScoreText();

  if (level > g.furthestLVL) {
    g.furthestLVL = level;
    valueStore::storeValue("furthestLVL.data", g.furthestLVL);
  }

  // Both offers are set in either direction, because the balance may have grown since the last
  // showing.
  setLocked(skipButton_, !canSkip());
  setLocked(fiveLivesButton_, !canBuyLives());
  // Today, not the day of the last press: a day's limit must not outlast the day.
  g.fecha_actual = rt.wallClock().todayText();
  if (g.video == g.fecha_actual && g.numViews >= kVideosPerDay) setLocked(watchButton_, true);
  if (g.rate == "SI") setLocked(rateButton_, true);

  sfx::playEffect(sfx::effects().buzzSound);
}

void Lose::makeScoreText() {
  auto& g = shell::game();
  // Showing the screen again must not leave a second score text behind.
  results::removeText(scoreText_);
  scoreText_ = functions::createTextWithShadow("", 0.51 * w_, 0.3 * h_, g.fontName, 20 * uiScale_, 1);
  results::nameText(scoreText_, "scoreText");
  scoreText_.text->color = {0, 0, 0, 1};
  if (uiScale_ > 1) scoreText_.text->y -= scoreText_.text->height() * uiScale_;
  if (device::profile().is_iPad) results::moveText(scoreText_, 0, 20);
  if (results::isShortTablet()) results::moveText(scoreText_, 0, 3);
  showScore(scoreText_.text, static_cast<double>(g.karmaPoints), 1000);
}

bool Lose::canSkip() const {
  return shell::game().karmaPoints >= kSkipPrice && results::thisLevel() < results::kLastLevel;
}

bool Lose::canBuyLives() const { return shell::game().karmaPoints >= kFiveLivesPrice; }

// The balance is not checked here: callers rely on the offers having been locked when it was too
// low. With 120000 points, five lives leave 20000, which is below both prices, so both offers
// lock.
void Lose::spend(long long price) {
  auto& g = shell::game();
  g.karmaPoints -= price;
  valueStore::storeValue("karmaPoints.data", g.karmaPoints);
  // A second finger in the same frame must find the offers it can no longer pay for locked.
  if (!canSkip()) setLocked(skipButton_, true);
  if (!canBuyLives()) setLocked(fiveLivesButton_, true);
}

bool Lose::continueButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  if (playPressed_) return false;
  playPressed_ = true;
  auto& g = shell::game();
  // The level cannot be played without a life, so a player who has none gets one.
  if (g.lives <= 0) g.lives = 1;
  const int back = std::max(1, results::thisLevel() - 1);
  g.thisLevel = back;
  gotoLevel(back, engine::Effect::Fade, 400);
  return false;
}

bool Lose::skipLevelButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  if (skipPressed_) return false;
  skipPressed_ = true;
  // The price and the new resume level are stored together, so a crash cannot take the points
  // without granting the skip.
  const valueStore::Unit unit;
  spend(kSkipPrice);
  // Never passes the last level, since canSkip keeps the offer locked there.
  const int next = results::thisLevel() + 1;
  valueStore::storeValue("resumeLVL.data", next);
  shell::game().thisLevel = next;
  gotoLevel(next, engine::Effect::Fade, 400);
  return false;
}

bool Lose::getFiveLivesButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  if (fiveLivesPressed_) return false;
  // Stays set while the message runs, about three and a half seconds, so a second tap cannot
  // charge again.
  fiveLivesPressed_ = true;
  const valueStore::Unit unit;
  spend(kFiveLivesPrice);
  auto& g = shell::game();
  g.lives += 5;
  valueStore::storeValue("lives.data", g.lives);
  // Unlike a plain loss, bought lives resume at the lost level itself: 5 stays 5 instead of
  // becoming 4.
  valueStore::storeValue("resumeLVL.data", results::thisLevel());
  clean();
  runSequence(fiveLivesMessage_, [this] {
    // The message is not part of the view and would otherwise stay on top of the next scene.
    fiveLivesMessage_.message.remove();
    gotoLevel(results::thisLevel(), engine::Effect::SlideLeft, 200);
  });
  return false;
}

bool Lose::rateusButtonPress(const engine::TouchEvent&) {
  const valueStore::Unit unit;
  auto& g = shell::game();
  g.rate = valueStore::readValue("rate.data");
  // The stored value decides, not the one in memory, and only "NO" earns the bonus. Anything else
  // counts as rated.
  if (g.rate != "NO") {
    tell("Already done", "Thanks but you already rated us ;)");
    setLocked(rateButton_, true);
    return false;
  }
  g.karmaPoints += kRatingBonus;
  valueStore::storeValue("karmaPoints.data", g.karmaPoints);
  engine::runtime().native().openURL(kStorePage);
  g.rate = "SI";
  valueStore::storeValue("rate.data", g.rate);
  setScoreAlpha(0);
  runSequence(rateMessage_, [this] {
    rateMessage_.message.remove();
    setLocked(rateButton_, true);
    uncover();
    setScoreAlpha(1);
    // The text may have been removed while the message was running.
    if (scoreText_.text) showScore(scoreText_.text, static_cast<double>(shell::game().karmaPoints), 1000);
  });
  return false;
}

bool Lose::watchButtonPress(const engine::TouchEvent&) {
  const valueStore::Unit unit;
  auto& rt = engine::runtime();
  auto& g = shell::game();
  g.fecha_actual = rt.wallClock().todayText();
  g.video = valueStore::readValue("video.fecha");
  // An unreadable count becomes 0 and one out of range is brought to the nearest limit, so the
  // comparisons below see 0 to 2.
  g.numViews = static_cast<int>(
      std::clamp<long long>(valueStore::wholeNumber(valueStore::readValue("video.num")).value_or(0), 0, kVideosPerDay));

  if (g.video != g.fecha_actual) {
    // The first video of a day is asked for without asking whether one is there.
    g.video = g.fecha_actual;
    // Starts at 1 because this video already counts. The second press raises it to 2 and locks the
    // button, and a further one would meet the limit below.
    g.numViews = 1;
    valueStore::storeValue("video.fecha", g.video);
    valueStore::storeValue("video.num", g.numViews);
    startVideo();
    return false;
  }
  if (g.numViews >= kVideosPerDay) {
    tell("Reached day limit", "You can only watch 2 videos per day");
    setLocked(watchButton_, true);
    return false;
  }
  // The banner network may have been made current since the screen was shown.
  rt.ads().setCurrentProvider(adServices::kVideoProvider);
  // Asked before the count goes up, so a video that is not there costs none of the day's views.
  if (!rt.ads().isAvailable(kVideoKind)) {
    tell("Video Not Available", "Sorry! Try gain later");
    return false;
  }
  ++g.numViews;
  valueStore::storeValue("video.num", g.numViews);
  if (g.numViews >= kVideosPerDay) setLocked(watchButton_, true);
  startVideo();
  return false;
}

// What happens once the video ends is the menu's ad services' business.
void Lose::startVideo() {
  auto& ads = engine::runtime().ads();
  sfx::playEffect(sfx::effects().tapSound);
  // The day's first video comes here without having chosen a provider in its press handler, and
  // showBanner may have switched it.
  ads.setCurrentProvider(adServices::kVideoProvider);
  ads.show(kVideoKind);
}

bool Lose::menuButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  return false;
}

// The timer keeps a reference to seq, so seq must be a member that outlives the wait, not a local.
// afterFade runs after 3000 ms of waiting and 500 ms of fading, and does not run at all when the
// message is already gone.
void Lose::runSequence(MessageSequence& seq, std::function<void()> afterFade) {
  auto message = seq.message.lock();
  if (!message) return;
  cover();
  message->alpha = 1;
  message->toFront();
  seq.blinking = engine::blink(message, 1500, owner());
  seq.delay = after(3000, [this, &seq, afterFade = std::move(afterFade)] {
    engine::TweenOptions fade;
    fade.timeMs = 500;
    fade.onComplete = afterFade;
    seq.fading = tween(seq.message, {{engine::Prop::Alpha, 0.0}}, fade);
  });
}

// The backdrop hides the panel and its buttons while a message blinks; nothing is locked for it.
void Lose::cover() {
  // The order matters: the comet goes to the front last and so stays above the background. uncover
  // sends them back in reverse for the same result.
  if (auto* bg = backdrop_.background.get()) bg->toFront();
  if (auto* comet = backdrop_.comet.get()) comet->toFront();
}

void Lose::uncover() {
  if (auto* comet = backdrop_.comet.get()) comet->toBack();
  if (auto* bg = backdrop_.background.get()) bg->toBack();
}

void Lose::setScoreAlpha(double alpha) {
  for (engine::Text* t : {scoreText_.text.get(), scoreText_.shadow.get()})
    if (t) t->alpha = alpha;
}

void Lose::cancelSequence(MessageSequence& seq) {
  // The delay has to go too, or it would start a new fade after the scene has been left.
  engine::core().timers.cancel(seq.delay);
  engine::core().tweens.cancel(seq.blinking);
  engine::core().tweens.cancel(seq.fading);
  if (auto* message = seq.message.get()) message->alpha = 0;
}

void Lose::clean() { results::removeText(scoreText_); }

void Lose::hide(engine::Phase phase) {
  // The cleanup belongs to the start of leaving, so the text above the view does not linger
  // through the transition.
  if (phase != engine::Phase::Will) return;
  clean();
  for (MessageSequence* seq : {&fiveLivesMessage_, &rateMessage_, &videoMessage_}) cancelSequence(*seq);
  // Shown again over itself, the screen must not keep its panel covered.
  uncover();
}

// The view's objects go with the view.
void Lose::destroy() {
  common_libs::removeVolumeDisplay();
  // The messages were created without the view as parent, so they need removing by hand.
  for (MessageSequence* seq : {&fiveLivesMessage_, &rateMessage_, &videoMessage_}) seq->message.remove();
  clean();
}

}  // namespace screens
