#pragma once
#include <memory>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "play/level_params.hpp"

namespace play {

std::shared_ptr<engine::Rect> makeWall(engine::Group& view, const Wall& wall);
void addWallBody(const std::shared_ptr<engine::Rect>& object, const Wall& wall);

// The pillar that hangs from far above the frame (levels 2, 7 and 20), its bottom centre at `foot`: a food
// flying over the top still meets it.
Wall hangingPillar(const Frame& f, engine::Point foot);

}  // namespace play
