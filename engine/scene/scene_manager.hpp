#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

class Input;

enum class Effect { None, Fade, SlideLeft, SlideRight, SlideDown };

struct SceneOptions {
  Effect effect = Effect::None;
  double timeMs = 500;
  ValueMap params;
  bool isModal = false;  // overlays only
};

// Named scenes with their life cycle, transitions and overlays. Requests are queued and applied at the
// scene step of the frame, never inside another scene's handler.
class SceneManager {
public:
  SceneManager(Group& sceneLayer, Input& input, double contentWidth, double contentHeight);
  ~SceneManager();

  using Factory = std::function<std::unique_ptr<Scene>()>;
  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const { return factories_.contains(name); }
  // Every registered name, in name order.
  std::vector<std::string> names() const;

  void gotoScene(const std::string& name, SceneOptions options = {});
  void showOverlay(const std::string& name, SceneOptions options = {});
  void hideOverlay(Effect effect = Effect::None, double timeMs = 0);
  // Destroys a loaded scene that is not the current one (also the outgoing one of a running transition).
  void removeScene(const std::string& name);
  // Removes the scene shown before the current one, so that it is made anew at its next visit.
  void removePreviousScene();

  std::string currentName() const { return current_; }
  std::string previousName() const { return previous_; }
  std::string overlayName() const { return overlay_ ? overlay_->name() : std::string(); }
  Scene* current() const;
  Scene* overlay() const { return overlay_.get(); }
  Scene* loaded(const std::string& name) const;
  bool isChanging() const { return transition_.has_value() || !queue_.empty(); }
  // Whether a change to another scene is leaving this one: asked for while it is current, or started and
  // not yet ended (already while that change hides the overlay on its way).
  bool isLeaving(const Scene* scene) const;

  void setVariable(const std::string& name, Value v) { variables_[name] = std::move(v); }
  Value getVariable(const std::string& name) const { return lookup(variables_, name); }

  // Every request since recording was switched on, at the moment it was asked for: (ms, name). Off by
  // default: a long run must not keep every change for a dump nobody asked for.
  const std::vector<std::pair<double, std::string>>& requests() const { return requests_; }
  void recordRequests(bool on) { recording_ = on; }

  // The scene step of a frame: finishes or advances a transition, then starts what is queued.
  void update(double nowMs);
  // Called at the end of an update that destroyed scenes, once they are gone with all they held.
  std::function<void()> onScenesGone;
  // Destroys every scene (end of the run).
  void shutdown();

private:
  struct Request {
    enum Kind { Goto, ShowOverlay, HideOverlay } kind;
    std::string name;
    SceneOptions options;
  };
  struct Transition {
    Effect effect;
    double startMs, timeMs;
    Scene* outgoing;  // may be destroyed meanwhile (then null)
    Scene* incoming;
    bool overlay;     // an overlay shown (incoming) or hidden (outgoing)
    ValueMap params;
  };
  void start(const Request& r, double nowMs);
  void startGoto(const Request& r, double nowMs);
  void startShowOverlay(const Request& r, double nowMs);
  void startHideOverlay(const Request& r, double nowMs);
  void applyTransition(double progress);
  void finishTransition();
  void destroyScene(std::unique_ptr<Scene> scene);
  void record(const std::string& name);
  void hideOverlayNow();
  Scene* load(const std::string& name, const ValueMap& params);

  Group& layer_;
  Input& input_;
  double contentWidth_, contentHeight_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> overlay_;
  std::string current_, previous_;
  std::deque<Request> queue_;
  std::optional<Transition> transition_;
  std::vector<std::unique_ptr<Scene>> graveyard_;  // deleted once no handler of theirs can be on the stack
  std::map<std::string, Value> variables_;
  std::vector<std::pair<double, std::string>> requests_;
  bool recording_ = false;
  const Scene* leaving_ = nullptr;  // the scene a started change leaves, until its transition ends
};

}  // namespace engine
