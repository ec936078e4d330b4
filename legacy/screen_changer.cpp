#include "legacy/screen_changer.hpp"

#include "engine/platform/runtime.hpp"

namespace legacy {
namespace {

// The change on its way, and the scene manager it was asked of (each run has its own).
struct PendingChange {
  const engine::SceneManager* scenes = nullptr;
  std::string name;
};
PendingChange g_pending;

class ScreenScene final : public engine::Scene {
public:
  explicit ScreenScene(ScreenLoader load) : load_(std::move(load)) {}

  void create(engine::Group& view, const engine::ValueMap&) override {
    g_pending = {};  // whatever was on its way has arrived
    module_ = load_();
    if (auto group = module_->newScreen()) view.insert(group);
  }
  void show(engine::Phase phase, const engine::ValueMap&) override {
    if (phase == engine::Phase::Did) engine::runtime().scenes().removePreviousScene();
  }
  void hide(engine::Phase phase) override {
    if (phase == engine::Phase::Will && module_) module_->clean();
  }

private:
  ScreenLoader load_;
  std::unique_ptr<ScreenModule> module_;
};

}  // namespace

void registerScreen(engine::SceneManager& scenes, const std::string& name, ScreenLoader load) {
  scenes.registerScene(name, [load] { return std::make_unique<ScreenScene>(load); });
}

void changeScene(const std::string& name) {
  auto& scenes = engine::runtime().scenes();
  if (g_pending.scenes == &scenes && g_pending.name == name && scenes.isChanging()) return;
  g_pending = {&scenes, name};
  scenes.gotoScene(name, {engine::Effect::Fade, 400, {}, false});
}

}  // namespace legacy
