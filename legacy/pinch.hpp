#pragma once
#include <vector>

#include "engine/display/display_object.hpp"
#include "legacy/multitouch.hpp"

// Moves, turns and scales an object with the fingers on it, as if they held it: one finger drags it, two
// also turn it and pull it larger or smaller.
namespace pinch {

// What the gesture leaves as it is.
struct Locks {
  bool angle = false;
  bool scale = false;
  bool place = false;
};

// Called at each gesture event with the touches on the object: an empty list ends the gesture; a list
// of other fingers than the last call's takes the object's and the fingers' places as the new start;
// the same fingers move the object from that start.
void gesture(engine::DisplayObject& object, const std::vector<multitouch::TouchPoint>& touches, Locks locks);

}  // namespace pinch
