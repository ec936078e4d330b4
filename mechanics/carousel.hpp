#pragma once
#include <array>
#include <functional>
#include <optional>

#include "engine/display/display_object.hpp"
#include "play/mechanism.hpp"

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
class Carousel : public play::Mechanism {
public:
  using Riders = std::array<engine::Handle<engine::DisplayObject>, 3>;
  // The riders in ring order, and their ride, as they are when the level starts.
  Carousel(std::function<Riders()> riders, std::function<Ride()> ride);

  // The first rider sets off from where it stands.
  void start() override;
  // Each rider in ring order that has passed the exit hands over to the next.
  void eachFrame() override;

private:
  std::function<Riders()> ridersAtStart_;
  std::function<Ride()> rideAtStart_;
  Riders riders_;
  std::array<bool, 3> isReset_{true, true, true};
  Ride ride_;
};

}  // namespace mechanics
