#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "screens/win20.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"

namespace screens {

// What the win screen, the final overlay and the lose screen are built from.
namespace results {

inline constexpr int kLastLevel = 20;

struct Backdrop {
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Sprite> comet;
};
// The sky and the passing comet, first in the view.
Backdrop makeBackdrop(engine::Group& view, double w, double h);

// Centred at (x, y), then scaled about its centre.
std::shared_ptr<engine::Image> newScaledImage(engine::Group* parent, const std::string& file, double width,
                                              double height, double x, double y, double scale);
// "STEM.png", pressed "STEM_on.png" (locked "STEM_locked.png" when lockable), in the view, named STEM.
std::shared_ptr<buttons::Button> newScaledButton(engine::Group& view, const std::string& stem, double width,
                                                 double height, double x, double y, double scale,
                                                 buttons::TouchCallback onPress, bool lockable = false);

// Every sound of these screens starts its search for a channel at 2.
void playEffect(const engine::Sound& sound);

// A tablet whose display is less than 5 inches high: a few texts sit slightly differently there.
bool isShortTablet();

void removeText(functions::ShadowedText& text);
// Moves the text and its shadow alike.
void moveText(const functions::ShadowedText& text, double dx, double dy);
// "NAME" and "NAMEShadow", the names the game's texts are known by.
void nameText(const functions::ShadowedText& text, const std::string& name);

// The level the screens talk about; 1 before any level has set it.
int thisLevel();

// The scene shown before `self`, so that it is made anew at its next visit.
void removePreviousScene(const engine::Scene& self);

}  // namespace results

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
  void clean();

  double w_ = 0, h_ = 0;
  double uiScale_ = 1;
  double resultsPanelY_ = 0;
  functions::ShadowedText scoreText_, timeText_, livesText_;
  std::vector<engine::Handle<engine::Image>> livesIcons_;
  engine::TimerId win20Delay_;
};

}  // namespace screens
