#include "legacy/resume.hpp"

#include "engine/platform/runtime.hpp"
#include "legacy/event_sound.hpp"
#include "shell/game_state.hpp"
#include "shell/level_count.hpp"

namespace legacy {

Resume::Resume() : group_(engine::Group::create()) {
  const auto& screen = engine::runtime().screen();
  group_->name = "resume";
  auto background = engine::runtime().display().newRect(group_.get(), screen.contentWidth / 2.0,
                                                        screen.contentHeight / 2.0, screen.contentWidth,
                                                        screen.contentHeight);
  background->fill = {0, 0, 0, 1};
  background->name = "background";
}

std::string Resume::target() {
  const int level = shell::game().thisLevel.value_or(-1);
  if (level == 0) return "lose";
  // A level without a scene would leave the player on the blank screen for good.
  const std::string scene = "level" + std::to_string(level);
  return level >= 1 && level <= shell::kLevelCount && engine::runtime().scenes().isRegistered(scene) ? scene : "menu";
}

std::shared_ptr<engine::Group> Resume::newScreen() {
  if (shell::game().thisLevel.value_or(-1) != 0) playEvent(loadEffect("audio/awesome.mp3"));
  jumpHandler_ = onEnterFrame([this] { jumpToLevel(); });
  return group_;
}

void Resume::jumpToLevel() { changeScene(target()); }

void Resume::clean() { engine::core().frames.remove(jumpHandler_); }

}  // namespace legacy
