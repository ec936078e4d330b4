#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

// The longest run a script or a time limit may ask for: a day of game time. A time beyond it would
// keep a headless run going for ever.
inline constexpr double kLongestRunMs = 24.0 * 60 * 60 * 1000;
// The farthest a script's point may lie from the origin on either axis, in content units: far beyond any
// screen, and near enough that what is made of it (a pull's force) stays in the physics' range.
inline constexpr double kFarthestCoordinate = 1e6;

// One line of an input script: `MS EVENT ARGS`, times in ms from the start, coordinates in content units.
struct ScriptEvent {
  enum class Kind { Touch, Tap, Key, Alert, Screenshot, Dump, Quit } kind;
  double ms = 0;
  int line = 0;
  TouchPhase touchPhase = TouchPhase::Began;
  KeyPhase keyPhase = KeyPhase::Down;
  double x = 0, y = 0;
  int id = 0;
  std::string text;  // key name or file
  int index = 0;     // alert button
};

struct ScriptParse {
  std::vector<ScriptEvent> events;  // in time order (stable for equal times)
  std::string error;                // "line N: ..." when a line is bad
};

ScriptParse parseScript(const std::string& text);

}  // namespace engine
