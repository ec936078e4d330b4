#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"

// Gestures of several fingers on one object, made from the multi-touch input (switched on by the caller):
// every touch that begins on the object stays with it until it ends, and each event brings every
// touch on the object at that moment.
namespace multitouch {

enum class GesturePhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
  int id;
  double x, y;
};

struct GestureEvent {
  GesturePhase phase;
  engine::DisplayObject* piece;
  std::vector<TouchPoint> touches;  // by id; a touch that has just ended is no longer among them
};

// Returns whether the gesture consumed its touch.
using GestureHandler = std::function<bool(const GestureEvent&)>;

// A finger that joins starts the gesture anew ("began"); one that leaves while others stay moves it on
// with the rest ("moved"); the last one to leave ends it ("ended" or "cancelled").
void addGestureListener(const std::shared_ptr<engine::DisplayObject>& object, GestureHandler handler);
void removeGestureListener(engine::DisplayObject& object);

}  // namespace multitouch
