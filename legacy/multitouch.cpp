/*
 * Turns an object's single touches into gestures by giving it a touch closure that keeps a map of
 * the fingers now down on it. Each event updates the map first and then passes the handler a copy
 * of its points, so a handler sees the state after the event.
 */
#include "legacy/multitouch.hpp"

#include <map>

#include "engine/platform/runtime.hpp"

namespace multitouch {

void addGestureListener(const std::shared_ptr<engine::DisplayObject>& object, GestureHandler handler) {
  // Held weakly because the object owns this closure; a shared pointer to itself in there would
  // keep it alive for good.
  std::weak_ptr<engine::DisplayObject> weak = object;
  auto touches = std::make_shared<std::map<int, TouchPoint>>();
  object->touch = [weak, touches, handler = std::move(handler)](const engine::TouchEvent& e) {
    auto piece = weak.lock();
    if (!piece) return false;
    auto& input = engine::runtime().input();
    GesturePhase phase = GesturePhase::Moved;
    switch (e.phase) {
      case engine::TouchPhase::Began:
        input.setFocus(piece, e.id);
        (*touches)[e.id] = {e.id, e.x, e.y};
        phase = GesturePhase::Began;
        break;
      case engine::TouchPhase::Moved:
        // A finger that did not begin on this object has no entry, so its moves pass by
        // unconsumed.
        if (!touches->contains(e.id)) return false;
        (*touches)[e.id] = {e.id, e.x, e.y};
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled:
        if (touches->erase(e.id) == 0) return false;
        input.releaseFocus(e.id);
        if (touches->empty()) phase = e.phase == engine::TouchPhase::Ended ? GesturePhase::Ended : GesturePhase::Cancelled;
        break;
    }
    GestureEvent gesture{phase, piece.get(), {}};
    for (const auto& [id, point] : *touches) gesture.touches.push_back(point);
    return handler(gesture);
  };
}

void removeGestureListener(engine::DisplayObject& object) { object.touch = nullptr; }

}  // namespace multitouch
