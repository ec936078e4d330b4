#pragma once
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "play/layout.hpp"

namespace play {

// The landscape every level stands in: the background, the comet, the two waterfalls with their rocks and
// the two trees. No bodies.
struct Scenery {
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Sprite> cometa, cascadad, cascadai, Arboli, Arbold;
  engine::Handle<engine::Image> piedrad, piedrai, piedrai2, arbolizq;

  void remove();
};

// The background, drawn below everything the level makes.
engine::Handle<engine::Image> makeBackground(engine::Group& view, const Frame& f);
// Everything else of the scenery, in its drawing order; the right tree's centre is the level's.
void makeScenery(engine::Group& view, const Frame& f, Scenery& scenery, engine::Point arboldPlace);

// The size of the background and the ground: the frame, never smaller than the design.
engine::Point frameImageSize(const Frame& f);

}  // namespace play
