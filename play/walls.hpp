#pragma once
#include <memory>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "play/level_params.hpp"

namespace play {

std::shared_ptr<engine::Rect> makeWall(engine::Group& view, const Wall& wall);
void addWallBody(const std::shared_ptr<engine::Rect>& object, const Wall& wall);

}  // namespace play
