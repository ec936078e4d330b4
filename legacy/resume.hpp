#pragma once
#include <memory>
#include <string>

#include "engine/core/frame_listeners.hpp"
#include "legacy/screen_changer.hpp"

namespace legacy {

// "resume": a blank screen that asks, every frame, to go on to the scene of the level in thisLevel.
class Resume final : public ScreenModule {
public:
  Resume();

  std::shared_ptr<engine::Group> newScreen() override;
  void clean() override;

  // Where thisLevel leads: "lose" for 0, the level's scene, or the menu when that level has no scene.
  static std::string target();

private:
  void jumpToLevel();

  std::shared_ptr<engine::Group> group_;
  engine::ListenerId jumpHandler_;
};

}  // namespace legacy
