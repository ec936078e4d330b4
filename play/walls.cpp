/*
 * Turns Wall descriptions into display rectangles and, as a separate step, into physics bodies.
 * The rectangle from makeWall comes first, since addWallBody attaches the body to it and should
 * get the same Wall. Placement::wall lets a coin's place be derived from a wall by name.
 */
#include "play/walls.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"

namespace play {

const Wall& Placement::wall(std::string_view name) const {
  // With two walls of the same name the first one wins. An unknown name ends the program, so
  // callers need no check of their own.
  const auto it = std::find_if(walls.begin(), walls.end(), [&](const Wall& w) { return w.name == name; });
  if (it == walls.end()) {
    engine::logError("a coin is placed by the wall \"" + std::string(name) + "\", which the level does not make");
    std::abort();
  }
  return *it;
}

std::shared_ptr<engine::Rect> makeWall(engine::Group& view, const Wall& wall) {
  auto& rt = engine::runtime();
  auto rect = rt.display().newRect(&view, 0, 0, wall.width, wall.height);
  rect->anchorX = wall.anchor.x;
  rect->anchorY = wall.anchor.y;
  rect->x = wall.place.x;
  rect->y = wall.place.y;
  rect->rotation = wall.rotation;
  auto& images = rt.resources();
  rect->imageFill = engine::ImageFill{wall.fillTurned ? images.turnedImage(wall.fill) : images.image(wall.fill), wall.fillScale.x,
                                      wall.fillScale.y, wall.fillOffset.x, wall.fillOffset.y};
  if (wall.stroke) {
    rect->strokeWidth = 1;
    rect->stroke = *wall.stroke;
  }
  rect->name = wall.myName;
  return rect;
}

Wall hangingPillar(const Frame& f, engine::Point foot) {
  // Anchored at its bottom, the pillar reaches four frame heights up from the foot.
  return {.name = "hangingPillar",
          .width = 0.15 * f.w,
          .height = 4 * f.h,
          .anchor = {0.5, 1},
          .place = foot,
          .fillScale = {0.8, 0.05}};
}

void addWallBody(const std::shared_ptr<engine::Rect>& object, const Wall& wall) {
  engine::BodyOptions o;
  o.type = wall.body;
  o.density = wall.density;
  o.friction = wall.friction;
  o.bounce = wall.bounce;
  // Without the flag the body keeps the default filter of BodyOptions.
  if (wall.wallFilter) o.filter = shell::game().wallCollisionFilter;
  engine::runtime().physics().addBody(object, o);
}

}  // namespace play
