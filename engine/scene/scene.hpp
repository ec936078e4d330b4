#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.hpp"
#include "engine/core/value.hpp"
#include "engine/display/group.hpp"
#include "engine/display/transition.hpp"

namespace engine {

enum class Phase { Will, Did };
const char* phaseName(Phase p);

class SceneManager;

// A scene: a fresh instance on every load. What it starts through its helpers is stopped when it is destroyed.
class Scene {
public:
  virtual ~Scene() = default;
  virtual void create(Group& view, const ValueMap& params) {
    (void)view;
    (void)params;
  }
  virtual void show(Phase phase, const ValueMap& params) {
    (void)phase;
    (void)params;
  }
  virtual void hide(Phase phase) { (void)phase; }
  virtual void destroy() {}

  const std::string& name() const { return name_; }
  Group& view() const { return *view_; }
  OwnerId owner() const { return owner_; }
  // For an overlay: the scene it lies over.
  Scene* parentScene() const { return parent_; }

  // Timers, tweens and per-frame handlers that belong to this scene.
  TimerId after(double ms, std::function<void()> fn) { return core().timers.after(ms, std::move(fn), owner_); }
  TimerId every(double ms, int iterations, Timers::Callback fn) {
    return core().timers.every(ms, iterations, std::move(fn), owner_);
  }
  ListenerId onEnterFrame(std::function<void()> fn) { return core().frames.add(std::move(fn), owner_); }
  template <class T>
  TweenId tween(const T& object, std::initializer_list<std::pair<Prop, double>> to, TweenOptions options) {
    options.owner = owner_;
    return tweenTo(object, to, std::move(options));
  }

private:
  friend class SceneManager;
  std::string name_;
  std::shared_ptr<Group> view_;
  OwnerId owner_ = newOwnerId();
  Scene* parent_ = nullptr;
};

}  // namespace engine
