/*
 * Turns fractions of the frame's size into wall descriptions that the caller hands on, with one
 * builder for the blocks of the centre column and one for the mirrored pair of slopes.
 */
#include "mechanics/door_surround.hpp"

namespace mechanics {
namespace {

// centreX is already in content units, while height is a fraction of h.
play::Wall slope(const play::Frame& f, std::string name, double centreX, double height, double rotation,
                 Surface surface) {
  return {.name = std::move(name),
          .width = 0.6 * f.w,
          .height = height * f.h,
          .place = {centreX - f._xDif / 2, 0.264 * f.h},
          .rotation = rotation,
          .fill = "wall2.png",
          .fillScale = {0.4, 0.2},
          .fillOffset = {0, 0.5},
          .stroke = play::kGreyStroke,
          .body = engine::BodyType::Kinematic,
          .friction = surface.friction,
          .bounce = surface.bounce};
}

}  // namespace

play::Wall columnBlock(const play::Frame& f, const ColumnBlock& block, Surface surface) {
  return {.name = block.name,
          .width = 0.1 * f.w,
          .height = block.height * f.h,
          .place = {centreLine(f), block.y * f.h},
          .fillScale = block.fillScale,
          .fillOffset = block.fillOffset,
          .body = engine::BodyType::Kinematic,
          .friction = surface.friction,
          .bounce = surface.bounce};
}

// The centres mirror each other about 0.5w: with w = 320 they are -31.36 and 351.36, which add up
// to 320, before both shift by _xDif/2.
std::array<play::Wall, 2> sideSlopes(const play::Frame& f, double height, Surface surface) {
  return {slope(f, "leftSlope", -0.098 * f.w, height, 25, surface),
          slope(f, "rightSlope", 1.098 * f.w, height, -25, surface)};
}

}  // namespace mechanics
