#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

const char* phaseName(KeyPhase p) { return p == KeyPhase::Down ? "down" : "up"; }

bool isBackKey(const std::string& keyName) { return keyName == "back" || keyName == "escape"; }

namespace {

bool touchable(const DisplayObject& o) {
  if (o.isRemoved()) return false;
  if (o.isHitTestable) return true;
  return o.isVisible && o.alpha > 0;
}

// Collects, top of the drawing order first, the objects with a touch listener that lie under the point.
// Returns whether anything in the subtree was hit; nothing drawn below the modal layer is collected.
bool collect(const std::shared_ptr<DisplayObject>& o, Point p, const Group* modal, bool& belowModal,
             std::vector<std::weak_ptr<DisplayObject>>& out) {
  if (belowModal) return false;
  if (!touchable(*o)) {
    if (o.get() == modal) belowModal = true;  // a modal layer still fading in blocks all the same
    return false;
  }
  bool hit = false;
  if (o->isGroup()) {
    const auto& g = static_cast<const Group&>(*o);
    if (g.clip) {
      const Point local = g.contentToLocal(p);
      if (!(local.x >= g.clip->x && local.y >= g.clip->y && local.x <= g.clip->x + g.clip->w &&
            local.y <= g.clip->y + g.clip->h))
        return false;
    }
    const auto children = g.children();  // a copy: listeners never run during collection, but stay safe
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (collect(*it, p, modal, belowModal, out)) hit = true;
      if (belowModal) break;
    }
  } else {
    hit = o->hitLocal(o->contentToLocal(p));
  }
  if (hit && o->touch) out.push_back(o);
  // Everything drawn below the modal layer is out of reach.
  if (o.get() == modal) belowModal = true;
  return hit;
}

}  // namespace

std::vector<std::weak_ptr<DisplayObject>> Input::hitList(double x, double y, const Group* modal) const {
  std::vector<std::weak_ptr<DisplayObject>> out;
  bool belowModal = false;
  for (Group* root : roots_) {
    if (!root) continue;
    auto shared = std::static_pointer_cast<Group>(root->shared_from_this());
    collect(shared, {x, y}, modal, belowModal, out);
    if (belowModal) break;
  }
  return out;
}

void Input::touch(TouchPhase phase, double x, double y, int id) {
  if (phase == TouchPhase::Began) {
    if (blocked_) return;
    if (!multitouch_ && !active_.empty() && !active_.contains(id)) return;
    Active a{x, y, {}, false, {}};
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
      if (auto m = it->lock(); m && !m->isRemoved()) {
        a.modal = m;
        break;
      }
    active_[id] = a;
  } else if (!active_.contains(id)) {
    return;  // the touch was ignored when it began
  }
  Active a = active_[id];
  TouchEvent ev{phase, x, y, a.xStart, a.yStart, id, {}};
  const auto reached = deliver(ev, a);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    // A listener may have asked to follow the touch as it ended.
    if (auto it = active_.find(id); it != active_.end()) tellFollowers(ev, it->second.followers, reached);
    active_.erase(id);
  }
}

std::vector<const DisplayObject*> Input::deliver(TouchEvent ev, const Active& a) {
  if (a.hadFocus) {
    // The focus holder gets everything; a holder that has been removed let go of it.
    auto f = a.focus.lock();
    if (f && !f->isRemoved() && f->touch) {
      ev.target = f;
      auto fn = f->touch;
      fn(ev);
      return {f.get()};
    }
  }
  std::vector<const DisplayObject*> reached;
  auto modal = a.modal.lock();
  const Group* m = modal && !modal->isRemoved() ? modal.get() : nullptr;
  for (auto& weak : hitList(ev.x, ev.y, m)) {
    auto o = weak.lock();
    if (!o || o->isRemoved() || !o->touch) continue;
    ev.target = o;
    reached.push_back(o.get());
    auto fn = o->touch;  // keep the handler alive while it runs
    if (fn(ev)) break;
  }
  return reached;
}

void Input::tellFollowers(TouchEvent ev, std::vector<std::weak_ptr<DisplayObject>> followers,
                          const std::vector<const DisplayObject*>& reached) {
  for (const auto& weak : followers) {
    auto o = weak.lock();
    if (!o || o->isRemoved() || !o->touch || std::find(reached.begin(), reached.end(), o.get()) != reached.end()) continue;
    ev.target = o;
    auto fn = o->touch;
    fn(ev);
  }
}

void Input::setFocus(const std::shared_ptr<DisplayObject>& object, int touchId) {
  auto it = active_.find(touchId);
  if (it == active_.end()) return;
  it->second.focus = object;
  it->second.hadFocus = object != nullptr;
}

void Input::followToEnd(const std::shared_ptr<DisplayObject>& object, int touchId) {
  if (auto it = active_.find(touchId); it != active_.end()) it->second.followers.push_back(object);
}

bool Input::hasFocus(int touchId) const {
  auto it = active_.find(touchId);
  if (it == active_.end() || !it->second.hadFocus) return false;
  auto f = it->second.focus.lock();
  return f && !f->isRemoved();
}

void Input::pushModal(const std::shared_ptr<Group>& layer) { modal_.push_back(layer); }

void Input::popModal(const Group* layer) {
  std::erase_if(modal_, [layer](const std::weak_ptr<Group>& w) {
    auto g = w.lock();
    return !g || g.get() == layer;
  });
}

void Input::addKeyListener(KeyListener fn) { keyListeners_.push_back(std::move(fn)); }

void Input::key(const std::string& name, KeyPhase phase) {
  const KeyEvent ev{name, phase};
  // A listener may add another while it runs.
  const std::vector<KeyListener> fns = keyListeners_;
  for (const auto& fn : fns)
    if (fn(ev)) return;
}

}  // namespace engine
