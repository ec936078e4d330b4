#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.hpp"
#include "engine/display/group.hpp"
#include "engine/scene/scene_manager.hpp"

// The older way of changing screens: a screen is a module that builds its objects when it is loaded,
// sets itself up in `new` and ends its handling in `clean`. Each visit loads the module anew.
namespace legacy {

class ScreenModule {
public:
  ScreenModule() = default;
  ScreenModule(const ScreenModule&) = delete;
  ScreenModule& operator=(const ScreenModule&) = delete;
  // Whatever the module started on the clock ends with it.
  virtual ~ScreenModule() {
    if (engine::hasCore()) engine::core().cancelOwner(owner_);
  }

  // `new`: the set-up; returns the group that the library shows.
  virtual std::shared_ptr<engine::Group> newScreen() = 0;
  // Ends the screen's handling of touches and frames.
  virtual void clean() = 0;

protected:
  engine::TimerId after(double ms, std::function<void()> fn) { return engine::core().timers.after(ms, std::move(fn), owner_); }
  engine::TimerId every(double ms, std::function<void()> fn) {
    return engine::core().timers.every(ms, 0, [fn = std::move(fn)](int) { fn(); }, owner_);
  }
  engine::ListenerId onEnterFrame(std::function<void()> fn) { return engine::core().frames.add(std::move(fn), owner_); }
  engine::OwnerId owner() const { return owner_; }

private:
  engine::OwnerId owner_ = engine::newOwnerId();
};

using ScreenLoader = std::function<std::unique_ptr<ScreenModule>()>;

// A screen module as a scene of the scene manager: entering it loads the module and shows what its
// `new` returns; leaving it runs `clean`; once shown, it removes the scene it replaced.
void registerScreen(engine::SceneManager& scenes, const std::string& name, ScreenLoader load);

// Goes to a screen module or to any other scene by name (fade, 400 ms). A request for the scene that a
// change is already on its way to starts no second change.
void changeScene(const std::string& name);

}  // namespace legacy
