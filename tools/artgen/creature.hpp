#pragma once
#include <cairo.h>

namespace artgen {

enum class Species {
  morp,    // the round purple creature the food is for
  buzzer,  // the striped decoy
};

struct Pose {
  double blink = 0;  // 0 eyes open, 1 shut
  double mouth = 0;  // 0 a closed smile, 1 wide open
  double cheeks = 0;  // 0 flat, 1 puffed with food
  bool content = false;  // eyes closed in a happy curve
  double bob = 0;  // -1..1: squashed down to stretched up
  double lookX = 0, lookY = 0;  // where the pupils turn, -1..1
  double heart = -1;  // 0..1 a small heart rising beside the head; below 0 none
};

// The creature fills a square of `size` units centred on (cx, cy).
void drawCreature(cairo_t* cr, Species species, double cx, double cy, double size, const Pose& pose);

// The pose of frame `index` (0..74) of a creature sheet: 25 waiting, 25 eating, 25 after the meal.
Pose creaturePose(int index);

}  // namespace artgen
