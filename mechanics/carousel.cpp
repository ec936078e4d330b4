#include "mechanics/carousel.hpp"

#include "mechanics/movers.hpp"

namespace mechanics {

Carousel::Carousel(std::function<Riders()> riders, std::function<Ride()> ride)
    : ridersAtStart_(std::move(riders)), rideAtStart_(std::move(ride)) {}

void Carousel::start() {
  riders_ = ridersAtStart_();
  ride_ = rideAtStart_();
  setVelocity(riders_[0].get(), ride_.velocity.x, ride_.velocity.y);
}

void Carousel::eachFrame() {
  if (!ride_.passedExit) return;
  for (int i = 0; i < 3; ++i) {
    engine::DisplayObject* rider = riders_[i].get();
    if (!rider || !isReset_[i] || !ride_.passedExit(*rider)) continue;
    isReset_[i] = false;
    setVelocity(rider, 0, 0);
    if (ride_.park) ride_.park(*rider);
    // The next one starts on the inner side of the exit: a frame hands over at most once per rider.
    const int next = (i + 1) % 3;
    engine::DisplayObject* nextRider = riders_[next].get();
    if (!nextRider) continue;
    if (ride_.startX) nextRider->x = *ride_.startX;
    if (ride_.startY) nextRider->y = *ride_.startY;
    isReset_[next] = true;
    setVelocity(nextRider, ride_.velocity.x, ride_.velocity.y);
  }
}

}  // namespace mechanics
