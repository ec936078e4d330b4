#pragma once
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "shell/buttons.hpp"

namespace screens {

// The hub: settings, play and exit. Every visit loads it anew, and with it the ad networks.
class Menu : public engine::Scene {
public:
  Menu();

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void destroy() override;

  // The level Play opens: the stored resume level, 1 when it is no level.
  void prepareMenu();
  bool playButtonPress(const engine::TouchEvent& event);
  bool settingsButtonPress(const engine::TouchEvent& event);
  bool exitButtonPress(const engine::TouchEvent& event);

private:
  std::shared_ptr<buttons::Button> addButton(engine::Group& view, const std::string& image, double y,
                                             buttons::TouchCallback onPress);

  double w_, h_;
  double uiScale_ = 1;
  bool playPressed_ = false;
  engine::Handle<engine::Image> background_, panel_;
  engine::Handle<buttons::Button> settingsButton_, playButton_, exitButton_;
};

}  // namespace screens
