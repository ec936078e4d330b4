// Level 14: from the bottom centre up to the morp at the top, past a block on the straight line between
// them, between two slabs that lean in and narrow the way towards the top.
#include <string>
#include <utility>

#include "play/levels.hpp"
#include "sheets/sheet_module.hpp"

namespace play {
namespace {

// One of the two side slabs, leaning in 25 degrees from the vertical.
Wall sideSlab(const Frame& f, std::string name, double centreX, double rotation) {
  return {.name = std::move(name),
          .width = 0.6 * f.w,
          .height = 1.5 * f.h,
          .place = {centreX, 0.264 * f.h},
          .rotation = rotation,
          .fill = "wall2.png",
          .fillScale = {0.4, 0.2},
          .fillOffset = {0, 0.5},
          .stroke = kGreyStroke,
          .body = engine::BodyType::Kinematic};
}

LevelParams levelParams() {
  return {
      .number = 14,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.5 * f.w - f._xDif / 2, 0.75 * f.h - f._yDif}; },
      .creaturePlace = [](const Frame& f) { return engine::Point{0.5 * f.w - f._xDif / 2, 0.2 * f.h - f._yDif}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                {.name = "block",
                 .width = 0.1 * f.w,
                 .height = 0.08 * f.h,
                 .anchor = {0, 0.5},
                 .place = {0.475 * f.w - f._xDif / 2, 0.35 * f.h},
                 .fillScale = {1, 2},
                 .body = engine::BodyType::Kinematic},
                sideSlab(f, "leftSlope", -0.098 * f.w - f._xDif / 2, 25),
                sideSlab(f, "rightSlope", 1.098 * f.w - f._xDif / 2, -25),
            };
          },
      .coinPlaces =
          [](const Placement& p) {
            const Frame& f = p.frame;
            const Wall& block = p.wall("block");
            // The coin's width as drawn before the interface scale: its frames' untrimmed box.
            const double coinWidth = sheets::coin().sheet.frames.front().boxWidth();
            const engine::Point coin2{p.creature.x - 0.08 * f.w, 0.05 * f.h};
            return std::array<engine::Point, 3>{
                {{block.place.x - 0.05 * f.w, block.place.y}, coin2, {coin2.x + coinWidth, p.creature.y - 0.04 * f.h}}};
          },
      .bonusLabelAnchor = {0, 0.5},
      .bonusLabelPlace = [](const Frame&, engine::Point food) { return engine::Point{food.x + 25, food.y}; },
  };
}

const bool registered = registerLevel(14, [] { return std::make_unique<LevelScene>(levelParams()); });

}  // namespace
}  // namespace play
