#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "legacy/screen_changer.hpp"
#include "legacy/sound_toggles.hpp"

namespace legacy {

// What sets the three old result screens apart.
struct ResultScreenKind {
  const char* title;
  const char* secondLine;
  bool placesTitleHigh;         // "Game Over!" stands above the middle
  bool ownFont;                 // the screen's own handwriting font instead of the game's
  const char* tapFile;
  bool beatsGame;               // the victory sound, the stores and the analytics event
  bool setsLevel19;
  int livesOnRestart;
};

extern const ResultScreenKind kLoseSilent, kVictory, kVictorySilent;

// "lose-silent", "victory" and "victory-silent": a title, a line under it, the sound switches, a contact
// box between a mail icon and a phone icon, two boxes for the game network; a touch on the background
// starts the game again at level 1.
class ResultScreen final : public ScreenModule {
public:
  explicit ResultScreen(const ResultScreenKind& kind);

  std::shared_ptr<engine::Group> newScreen() override;
  void clean() override;

private:
  void build();
  void attach();
  void makeCornerBox(const char* name, const char* label, bool left, bool (ResultScreen::*press)(const engine::TouchEvent&));
  // Sizes the contact box to its text and puts the icons and the voicemail label about it.
  void placeContact();
  bool isIphoneLayout() const;
  const std::string& font() const;

  // The common steps of every control's touch-down; false when it is no touch-down.
  bool pressControl(const engine::TouchEvent& event);
  bool contactButtonPress(const engine::TouchEvent& event);
  bool mailButtonPress(const engine::TouchEvent& event);
  bool phoneButtonPress(const engine::TouchEvent& event);
  bool highScoresButtonPress(const engine::TouchEvent& event);
  bool karmaButtonPress(const engine::TouchEvent& event);
  bool restartTouch(const engine::TouchEvent& event);
  void playTap() const;

  const ResultScreenKind& kind_;
  double w_, h_;
  std::shared_ptr<engine::Group> group_;
  std::unique_ptr<SoundToggles> toggles_;
  engine::Handle<engine::Rect> background_, contactButton_, highScoresButton_, karmaButton_;
  engine::Handle<engine::Text> title_, tryAgain_, contactText_, vmText_;
  engine::Handle<engine::Image> mailIcon_, phoneIcon_;
  std::string font_;
  int tagline_ = 1;  // 1..5
  std::string tempText_;
  bool canReset_ = true;
  engine::Sound tapSound_, victorySound_;
};

}  // namespace legacy
