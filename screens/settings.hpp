/*
 * Lets the player turn effects and music on or off, with each switch's handler writing its own
 * flag in the shared game state.
 */
#pragma once
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "screens/switch_control.hpp"
#include "shell/buttons.hpp"

namespace screens {

// The sound and music switches, with a music of its own while it is shown.
class Settings : public engine::Scene {
public:
  Settings();

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  // Both handlers run on release, after the switch has taken its new state, so isOn() already
  // gives the player's choice.
  void onSoundSwitch(OnOffSwitch& control);
  void onMusicSwitch(OnOffSwitch& control);
  bool menuButtonPress(const engine::TouchEvent& event);
  void prepareSettings();

private:
  std::shared_ptr<engine::Image> addImage(engine::Group& view, const char* file, double width, double height,
                                          double y);
  std::shared_ptr<OnOffSwitch> addSwitch(engine::Group& view, const char* id, double labelY,
                                         OnOffSwitch::ReleaseCallback onRelease);

  // Content size, read once in the constructor; create and its helpers place everything by it.
  double w_, h_;
  engine::Handle<engine::Image> background_, panel_, soundLabel_, musicLabel_;
  engine::Handle<OnOffSwitch> soundSwitch_, musicSwitch_;
  engine::Handle<buttons::Button> backButton_;
};

}  // namespace screens
