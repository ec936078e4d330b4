#include "mechanics/door_set.hpp"

#include <string>

#include "mechanics/movers.hpp"

namespace mechanics {
namespace {

struct RowPlan {
  double top;    // fractions of h
  double limit;  // fractions of w
};
constexpr RowPlan kRows[] = {{0.3, 0.15}, {0.38, 0.1}, {0.46, 0.05}};
constexpr double kSpeed = 0.35;  // of w per second, outwards

play::Wall door(const play::Frame& f, std::string name, double top, bool left, Surface surface) {
  return {.name = std::move(name),
          .width = 0.1 * f.w,
          .height = 0.08 * f.h,
          .anchor = {left ? 1.0 : 0.0, 0},
          .place = {centreLine(f), top * f.h},
          .fill = "square.png",
          .fillScale = {1, 1.5},
          // A stroke colour without a width: no stroke is drawn.
          .stroke = std::nullopt,
          .body = engine::BodyType::Kinematic,
          .friction = surface.friction,
          .bounce = surface.bounce};
}

}  // namespace

double centreLine(const play::Frame& f) { return 0.5 * f.w - f._xDif / 2; }

std::vector<play::Wall> DoorSet::walls(const play::Frame& f, Surface surface) {
  std::vector<play::Wall> doors;
  for (int row = 0; row < 3; ++row) {
    const std::string number = std::to_string(row + 1);
    doors.push_back(door(f, "leftDoor" + number, kRows[row].top, true, surface));
    doors.push_back(door(f, "rightDoor" + number, kRows[row].top, false, surface));
  }
  return doors;
}

void DoorSet::start() {
  const play::Frame& f = level_.frame();
  centre_ = centreLine(f);
  for (int row = 0; row < 3; ++row) {
    const std::string number = std::to_string(row + 1);
    rows_[row] = {level_.wall("leftDoor" + number), level_.wall("rightDoor" + number), kRows[row].limit * f.w};
    setVelocity(rows_[row].left.get(), -kSpeed * f.w, 0);
    setVelocity(rows_[row].right.get(), kSpeed * f.w, 0);
  }
}

void DoorSet::eachFrame() {
  for (Row& row : rows_) {
    auto* left = row.left.get();
    if (!left || left->x > row.limit) continue;
    // Put back in place, velocities kept: the row opens again from the next step on.
    left->x = centre_;
    if (auto* right = row.right.get()) right->x = centre_;
  }
}

}  // namespace mechanics
