#pragma once
#include "engine/display/display_object.hpp"
#include "play/level_params.hpp"

// A block that patrols to and fro along the bottom of the frame, its reference point the middle of its top
// edge, between x = 0 and x = w; a pass from one edge to the other takes about 4.1 s.
namespace mechanics::patrol {

// The block's plan, its top-centre at `place`.
play::Wall block(const play::Frame& f, engine::Point place);
// At the end of initVars: it starts leftwards.
void start(const engine::DisplayObject* block, const play::Frame& f);
// Each frame: turns at the right edge, then at the left.
void step(const engine::DisplayObject* block, const play::Frame& f);

}  // namespace mechanics::patrol
