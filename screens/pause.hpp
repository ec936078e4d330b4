#pragma once
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "shell/buttons.hpp"

namespace screens {

// The overlay "paused" over a running level: silences it and tells it, through "pauseAction", whether to
// go on or to go to the menu. Only the sound stops; the level keeps running underneath.
class Pause : public engine::Scene {
public:
  Pause();

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  bool resumeButtonPress(const engine::TouchEvent& event);
  bool menuButtonPress(const engine::TouchEvent& event);

private:
  std::shared_ptr<buttons::Button> addButton(engine::Group& view, const char* image, double x,
                                             buttons::TouchCallback onPress);
  void close(const char* action);

  double width_, height_;
  double uiScale_ = 1;
  // What the overlay paused, and so all it resumes: a channel the level had paused itself stays paused.
  std::vector<int> pausedChannels_;
  engine::Handle<engine::Image> background_, panel_;
  engine::Handle<buttons::Button> resumeButton_, menuButton_;
};

}  // namespace screens
