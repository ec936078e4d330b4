#pragma once
#include <array>
#include <vector>

#include "engine/display/shapes.hpp"
#include "play/level_params.hpp"
#include "play/level_scene.hpp"
#include "play/mechanism.hpp"

namespace mechanics {

// What a level's walls give back to the food.
struct Surface {
  double friction = 0.2, bounce = 0.8;
};

// The vertical line the doors close on: 0.5w − _xDif/2.
double centreLine(const play::Frame& f);

// Three rows of two doors under one another that slide apart from the centre line for as long as the level
// is shown. A row has no state: on every frame, once its left door's inner edge is at or past the row's
// limit, both doors are put back on the centre line and slide apart again at once. A door is held at its
// inner top corner (the left door's top-right, the right door's top-left), so that corner is its x and y.
class DoorSet : public play::Mechanism {
public:
  explicit DoorSet(const play::LevelScene& level) : level_(level) {}

  // leftDoor1, rightDoor1, leftDoor2 … rightDoor3, closed: in that order the level makes them.
  static std::vector<play::Wall> walls(const play::Frame& f, Surface surface);

  // Each door gets its velocity, in the order of walls().
  void start() override;
  // Rows 1, 2 and 3, each put back when its left door has reached the row's limit.
  void eachFrame() override;

private:
  const play::LevelScene& level_;
  struct Row {
    engine::Handle<engine::Rect> left, right;
    double limit = 0;  // of the left door's inner edge
  };
  std::array<Row, 3> rows_;
  double centre_ = 0;
};

}  // namespace mechanics
