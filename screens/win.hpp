#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "screens/results.hpp"
#include "screens/win20.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"

namespace screens {


// The scene "win": stores the progress, counts the credits up, shows stars, time and lives, and leads on.
class Win : public engine::Scene, public Win20Parent {
public:
  // Entering the screen stores the next level and the credits before anything is made.
  Win();

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  void actionFromWin20(const std::string& action) override;

private:
  bool continueButtonPress(const engine::TouchEvent& e);
  bool menuButtonPress(const engine::TouchEvent& e);
  void prepareWinScreen();
  void showLivesIcons();
  void clearLivesIcons();
  // The texts and icons above the view wait for the screen's fade to end.
  void setResultsVisible(bool visible);
  void clean();

  double w_ = 0, h_ = 0;
  double uiScale_ = 1;
  double resultsPanelY_ = 0;
  functions::ShadowedText scoreText_, timeText_, livesText_;
  std::vector<engine::Handle<engine::Image>> livesIcons_;
  engine::TimerId win20Delay_;
};

}  // namespace screens
