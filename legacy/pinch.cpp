/*
 * Works out an object's place, rotation and scale from where the fingers are now against a stored
 * start, not step by step, so rounding errors do not add up over a long drag. The first call for a
 * set of fingers just records the start in g_starts, later calls with the same fingers write to
 * the object, and an empty list drops the record. A gesture must therefore end with the empty
 * list, or its entry stays in the map.
 */
#include "legacy/pinch.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace pinch {
namespace {

struct Start {
  std::weak_ptr<engine::DisplayObject> object;  // the address may be taken by a newer object
  std::vector<int> ids;
  engine::Point centre;                          // of the fingers
  double angle = 0, span = 0;                    // of the line from the first finger to the second
  double x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1;
};

std::map<const engine::DisplayObject*, Start> g_starts;

engine::Point centreOf(const std::vector<multitouch::TouchPoint>& touches) {
  engine::Point c{0, 0};
  for (const auto& t : touches) c.x += t.x, c.y += t.y;
  const double n = static_cast<double>(touches.size());
  return {c.x / n, c.y / n};
}

void lineOf(const std::vector<multitouch::TouchPoint>& touches, double& angle, double& span) {
  if (touches.size() < 2) {
    angle = 0, span = 0;
    return;
  }
  const double dx = touches[1].x - touches[0].x, dy = touches[1].y - touches[0].y;
  angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
  span = std::hypot(dx, dy);
}

std::vector<int> idsOf(const std::vector<multitouch::TouchPoint>& touches) {
  std::vector<int> ids;
  for (const auto& t : touches) ids.push_back(t.id);
  return ids;
}

}  // namespace

void gesture(engine::DisplayObject& object, const std::vector<multitouch::TouchPoint>& touches, Locks locks) {
  if (touches.empty()) {
    g_starts.erase(&object);
    return;
  }
  auto it = g_starts.find(&object);
  // A finger that joins or leaves shifts the centre at once; taking a new start then keeps the
  // object from jumping by that shift.
  if (it == g_starts.end() || it->second.object.lock().get() != &object || it->second.ids != idsOf(touches)) {
    Start s{.object = object.shared_from_this(),
            .ids = idsOf(touches),
            .centre = centreOf(touches),
            .x = object.x,
            .y = object.y,
            .rotation = object.rotation,
            .xScale = object.xScale,
            .yScale = object.yScale};
    lineOf(touches, s.angle, s.span);
    g_starts[&object] = s;
    return;
  }
  const Start& s = it->second;
  const engine::Point centre = centreOf(touches);
  double angle = 0, span = 0;
  lineOf(touches, angle, span);
  const double turn = locks.angle || touches.size() < 2 ? 0 : angle - s.angle;
  // Two fingers that started on one point have a span of 0, which cannot be divided by, so the
  // scale stays.
  const double grow = locks.scale || touches.size() < 2 || s.span <= 0 ? 1 : span / s.span;
  object.rotation = s.rotation + turn;
  object.xScale = s.xScale * grow;
  object.yScale = s.yScale * grow;
  if (locks.place) return;
  // The object's centre keeps its place relative to the fingers.
  const double rad = turn * std::numbers::pi / 180;
  // With the object 10 to the right of the start centre, grow 2 and turn 90, dx is 20 and dy 0,
  // which puts it at centre.x, centre.y + 20.
  const double dx = (s.x - s.centre.x) * grow, dy = (s.y - s.centre.y) * grow;
  object.x = centre.x + dx * std::cos(rad) - dy * std::sin(rad);
  object.y = centre.y + dx * std::sin(rad) + dy * std::cos(rad);
}

}  // namespace pinch
