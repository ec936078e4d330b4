#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/tweens.hpp"
#include "engine/display/shapes.hpp"
#include "engine/scene/scene.hpp"
#include "screens/win.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"

namespace screens {

// The scene "lose": one level back, or credits for a skip or five more lives; credits from rating the
// game once and from reward videos, two a day.
class Lose : public engine::Scene {
public:
  static constexpr long long kSkipPrice = 50000;
  static constexpr long long kFiveLivesPrice = 100000;
  static constexpr long long kRatingBonus = 50000;
  static constexpr int kVideosPerDay = 2;

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

private:
  // One blinking message over the covered panel, and what follows once it has faded.
  struct MessageSequence {
    engine::Handle<engine::Image> message;
    engine::TimerId delay;
    engine::TweenId blinking, fading;
  };

  bool continueButtonPress(const engine::TouchEvent& e);
  bool skipLevelButtonPress(const engine::TouchEvent& e);
  bool getFiveLivesButtonPress(const engine::TouchEvent& e);
  bool rateusButtonPress(const engine::TouchEvent& e);
  bool watchButtonPress(const engine::TouchEvent& e);
  bool menuButtonPress(const engine::TouchEvent& e);

  void prepareLoseScreen();
  void makeScoreText();
  // Skip has no level to lead to after the last one.
  bool canSkip() const;
  bool canBuyLives() const;
  // What the balance can no longer pay for is locked at once.
  void spend(long long price);
  void startVideo();

  void runSequence(MessageSequence& seq, std::function<void()> afterFade);
  void cover();
  void uncover();
  void setScoreAlpha(double alpha);
  void cancelSequence(MessageSequence& seq);
  void clean();

  double w_ = 0, h_ = 0;
  double uiScale_ = 1;
  results::Backdrop backdrop_;
  engine::Handle<buttons::Button> skipButton_, fiveLivesButton_, rateButton_, watchButton_;
  MessageSequence fiveLivesMessage_, rateMessage_, videoMessage_;
  functions::ShadowedText scoreText_;
  bool playPressed_ = false, skipPressed_ = false, fiveLivesPressed_ = false;
};

}  // namespace screens
