#pragma once
#include "engine/display/group.hpp"
#include "engine/physics/physics.hpp"
#include "play/level_params.hpp"

namespace play {

// A part of a level with rules of its own that any level may have: sliding doors, a carousel, decoys, a
// hidden morp... A level lists its parts once, in its constructor; the level scene runs every part, in
// the order of that list, at each of these points of its steps, before the level's own hook there.
class Mechanism {
public:
  virtual ~Mechanism() = default;

  // create: a piece of the layout has just been made into the view.
  virtual void made(Piece piece, engine::Group& view) {
    (void)piece;
    (void)view;
  }
  // The end of initVars, on every show: what moves sets off.
  virtual void start() {}
  // Once a frame, from show "will" until clean.
  virtual void eachFrame() {}
  // Every contact of the food, in either phase, before any of the level's rules.
  virtual void contact(const engine::Contact& contact) { (void)contact; }
  // onDeath with lives left, once the coins are shown again and the stars reset, before the food goes back.
  virtual void lostLife() {}
  // resumeGame, first: the pause overlay has closed and resumed the sounds it paused.
  virtual void resumed() {}
  // The end of clean: the level is being left, and nothing of the part may run on.
  virtual void clean() {}
  // The end of destroy: what the part made goes.
  virtual void remove() {}
};

}  // namespace play
