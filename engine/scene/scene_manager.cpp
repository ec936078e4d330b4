#include "engine/scene/scene_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {

const char* phaseName(Phase p) { return p == Phase::Will ? "will" : "did"; }

SceneManager::SceneManager(Group& sceneLayer, Input& input, double contentWidth, double contentHeight)
    : layer_(sceneLayer), input_(input), contentWidth_(contentWidth), contentHeight_(contentHeight) {}

SceneManager::~SceneManager() { shutdown(); }

void SceneManager::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> all;
  for (const auto& entry : factories_) all.push_back(entry.first);
  return all;
}

Scene* SceneManager::current() const { return loaded(current_); }

Scene* SceneManager::loaded(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

// Counts a goto that still waits in the queue, provided it names another scene; a queued goto to
// the current one is no leaving.
bool SceneManager::isLeaving(const Scene* scene) const {
  if (!scene) return false;
  if (scene == leaving_) return true;
  return scene == current() && std::any_of(queue_.begin(), queue_.end(), [this](const Request& r) {
           return r.kind == Request::Goto && r.name != current_;
         });
}

void SceneManager::record(const std::string& name) {
  if (recording_) requests_.emplace_back(hasCore() ? core().nowMs() : 0.0, name);
}

// While recording is on, the request is noted before the name is checked, so an unknown name
// appears in requests() although nothing is queued.
void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  record(name);
  if (!isRegistered(name)) {
    logError("no scene is registered under the name \"" + name + "\"");
    return;
  }
  queue_.push_back({Request::Goto, name, std::move(options)});
}

void SceneManager::showOverlay(const std::string& name, SceneOptions options) {
  record(name);
  if (!isRegistered(name)) {
    logError("no scene is registered under the name \"" + name + "\"");
    return;
  }
  queue_.push_back({Request::ShowOverlay, name, std::move(options)});
}

void SceneManager::hideOverlay(Effect effect, double timeMs) {
  queue_.push_back({Request::HideOverlay, "", SceneOptions{effect, timeMs, {}, false}});
}

void SceneManager::removeScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  // startGoto calls the outgoing scene's hide before it changes current_, so during that call the
  // scene is still current and yet may be removed.
  const bool outgoing = transition_ && transition_->outgoing == it->second.get() && !transition_->overlay;
  if (name == current_ && !outgoing) {
    logError("the scene \"" + name + "\" is shown and can't be removed");
    return;
  }
  // finishTransition would otherwise call hide on a scene that is gone.
  if (outgoing) transition_->outgoing = nullptr;
  std::unique_ptr<Scene> s = std::move(it->second);
  scenes_.erase(it);
  destroyScene(std::move(s));
}

void SceneManager::removePreviousScene() {
  if (!previous_.empty() && previous_ != current_) removeScene(previous_);
}

// The scene's own destroy runs first, while its view and timers still exist. The object is only
// parked, since the call may come from one of its own handlers.
void SceneManager::destroyScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  scene->destroy();
  if (hasCore()) core().cancelOwner(scene->owner());
  input_.popModal(scene->view_.get());
  scene->view_->removeSelf();
  graveyard_.push_back(std::move(scene));
}

// A scene that is still loaded is used again without a create call, so new params reach it only
// through show. A new one enters scenes_ before create runs, so loaded() finds it there.
Scene* SceneManager::load(const std::string& name, const ValueMap& params) {
  if (Scene* s = loaded(name)) {
    layer_.insert(s->view_);
    return s;
  }
  std::unique_ptr<Scene> s = factories_.at(name)();
  s->name_ = name;
  s->view_ = Group::create();
  s->view_->name = name;
  layer_.insert(s->view_);
  Scene* raw = s.get();
  scenes_[name] = std::move(s);
  raw->create(*raw->view_, params);
  return raw;
}

void SceneManager::update(double nowMs) {
  for (;;) {
    if (transition_) {
      const double p = transition_->timeMs <= 0 ? 1.0 : (nowMs - transition_->startMs) / transition_->timeMs;
      applyTransition(std::min(1.0, p));
      if (p < 1.0 - 1e-9) break;
      finishTransition();
    }
    if (queue_.empty()) break;
    Request r = std::move(queue_.front());
    queue_.pop_front();
    start(r, nowMs);
  }
  if (graveyard_.empty()) return;
  graveyard_.clear();
  if (onScenesGone) onScenesGone();
}

void SceneManager::start(const Request& r, double nowMs) {
  switch (r.kind) {
    case Request::Goto: startGoto(r, nowMs); break;
    case Request::ShowOverlay: startShowOverlay(r, nowMs); break;
    case Request::HideOverlay: startHideOverlay(r, nowMs); break;
  }
}

void SceneManager::hideOverlayNow() {
  if (!overlay_) return;
  overlay_->hide(Phase::Will);
  overlay_->hide(Phase::Did);
  // Moved out before the destroy handler runs, so that overlay() is already null there.
  std::unique_ptr<Scene> o = std::move(overlay_);
  destroyScene(std::move(o));
}

void SceneManager::startGoto(const Request& r, double nowMs) {
  if (r.name != current_) leaving_ = current();
  // The overlay goes first, while the scene it lies over still exists.
  hideOverlayNow();
  // A goto to the scene already shown keeps the same instance: it gets the four phase calls at
  // once, with no transition and no create.
  if (Scene* s = current(); s && r.name == current_) {
    s->hide(Phase::Will);
    s->hide(Phase::Did);
    s->show(Phase::Will, r.options.params);
    s->show(Phase::Did, r.options.params);
    return;
  }
  Scene* out = current();
  Scene* in = load(r.name, r.options.params);
  in->view_->isVisible = true;
  transition_ = Transition{r.options.effect, nowMs, r.options.effect == Effect::None ? 0.0 : r.options.timeMs, out, in, false, r.options.params};
  applyTransition(0);
  input_.setBlocked(true);
  if (out) out->hide(Phase::Will);
  previous_ = current_;
  current_ = r.name;
  in->show(Phase::Will, r.options.params);
}

// Overlays don't enter scenes_: each request makes a fresh one, and one still showing is closed
// first without a transition.
void SceneManager::startShowOverlay(const Request& r, double nowMs) {
  hideOverlayNow();
  std::unique_ptr<Scene> s = factories_.at(r.name)();
  s->name_ = r.name;
  s->view_ = Group::create();
  s->view_->name = r.name;
  s->parent_ = current();
  layer_.insert(s->view_);
  overlay_ = std::move(s);
  Scene* o = overlay_.get();
  o->create(*o->view_, r.options.params);
  if (r.options.isModal) input_.pushModal(o->view_);
  transition_ = Transition{r.options.effect, nowMs, r.options.effect == Effect::None ? 0.0 : r.options.timeMs, nullptr, o, true, r.options.params};
  applyTransition(0);
  input_.setBlocked(true);
  o->show(Phase::Will, r.options.params);
}

void SceneManager::startHideOverlay(const Request& r, double nowMs) {
  if (!overlay_) return;
  Scene* o = overlay_.get();
  transition_ = Transition{r.options.effect, nowMs, r.options.effect == Effect::None ? 0.0 : r.options.timeMs, o, nullptr, true, {}};
  applyTransition(0);
  input_.setBlocked(true);
  o->hide(Phase::Will);
}

// In a scene fade, p = 0.25 gives the old view alpha 0.5 and the new one 0; at 0.75 it is 0 and
// 0.5. Sliding left over a width of 400, p = 0.25 puts the new view at x = 300 and the old at
// -100, edge to edge.
void SceneManager::applyTransition(double p) {
  Transition& t = *transition_;
  Group* in = t.incoming ? t.incoming->view_.get() : nullptr;
  Group* out = t.outgoing ? t.outgoing->view_.get() : nullptr;
  const double w = contentWidth_, h = contentHeight_;
  switch (t.effect) {
    case Effect::None:
      break;
    case Effect::Fade:
      if (t.overlay) {  // an overlay fades over what stays
        if (in) in->alpha = p;
        if (out) out->alpha = 1 - p;
      } else {  // out first, then in
        if (out) out->alpha = std::max(0.0, 1 - 2 * p);
        if (in) in->alpha = std::max(0.0, 2 * p - 1);
      }
      break;
    case Effect::SlideLeft:
      if (in) in->x = w * (1 - p);
      if (out) out->x = -w * p;
      break;
    case Effect::SlideRight:
      if (in) in->x = -w * (1 - p);
      if (out) out->x = w * p;
      break;
    case Effect::SlideDown:
      if (in) in->y = -h * (1 - p);
      if (out) out->y = h * p;
      break;
  }
}

void SceneManager::finishTransition() {
  // Copied and cleared before the handlers run, so that isChanging() tells them only about what is
  // still queued.
  Transition t = *transition_;
  transition_.reset();
  input_.setBlocked(false);
  if (t.incoming) {
    Group& v = *t.incoming->view_;
    v.alpha = 1;
    v.x = v.y = 0;
  }
  if (t.overlay) {
    if (t.incoming) t.incoming->show(Phase::Did, t.params);
    if (t.outgoing && t.outgoing == overlay_.get()) {
      t.outgoing->hide(Phase::Did);
      if (overlay_.get() == t.outgoing) {
        std::unique_ptr<Scene> o = std::move(overlay_);
        destroyScene(std::move(o));
      }
    }
    return;
  }
  leaving_ = nullptr;
  // The old scene stays loaded but hidden, with its view put back so that a later goto finds it in
  // place.
  if (t.outgoing) {
    Group& v = *t.outgoing->view_;
    v.isVisible = false;
    v.alpha = 1;
    v.x = v.y = 0;
    t.outgoing->hide(Phase::Did);
  }
  if (t.incoming) t.incoming->show(Phase::Did, t.params);
}

// The transition goes first because it points at scenes about to be destroyed. Each scene leaves
// the map before its destroy handler runs, and the loop takes begin() afresh, since a handler may
// remove other scenes. A second call, as from the destructor, finds nothing left to do.
void SceneManager::shutdown() {
  queue_.clear();
  transition_.reset();
  leaving_ = nullptr;
  if (overlay_) destroyScene(std::move(overlay_));
  while (!scenes_.empty()) {
    auto it = scenes_.begin();
    std::unique_ptr<Scene> s = std::move(it->second);
    scenes_.erase(it);
    destroyScene(std::move(s));
  }
  graveyard_.clear();
}

}  // namespace engine
