#pragma once
#include <array>
#include <functional>
#include <optional>

#include "engine/display/display_object.hpp"

namespace mechanics {

// How the riders of a carousel go round: one velocity, where a turn ends, what is done to a rider as it
// ends its turn, and where the next rider starts.
struct Ride {
  engine::Point velocity;  // content units per second
  std::function<bool(const engine::DisplayObject& rider)> passedExit;
  std::function<void(engine::DisplayObject& rider)> park;  // none: the rider stops where it is
  std::optional<double> startX, startY;                   // a coordinate left out is the rider's own
};

// Three kinematic riders that take turns on one path, one at a time, in ring order. A rider moving, or
// waiting for its first turn where it was made, is `isReset`; a parked one is not, and takes no part until
// its turn comes again. Nothing stops or restarts the ring but the level's leaving, which ends its steps.
class Carousel {
public:
  // The riders in ring order; the first sets off from where it stands.
  void start(std::array<engine::Handle<engine::DisplayObject>, 3> riders, Ride ride);
  // Once a frame: each rider in ring order that has passed the exit hands over to the next.
  void advance();
  bool isReset(int rider) const { return isReset_[rider]; }

private:
  std::array<engine::Handle<engine::DisplayObject>, 3> riders_;
  std::array<bool, 3> isReset_{true, true, true};
  Ride ride_;
};

}  // namespace mechanics
