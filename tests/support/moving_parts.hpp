#pragma once
#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"

namespace testing_support {

// A moving part of a level: an object in its view by name ("finish", "coin3"), else one of its walls by the
// level's own name ("patrolBlock"); null when there is none. A level that is no longer shown still has them.
engine::DisplayObject* movingPart(const play::LevelScene& level, const std::string& name);

// Where a moving part is and how fast it goes (content units, per second).
struct PartState {
  double x = 0, y = 0, vx = 0, vy = 0;
};
PartState partState(const play::LevelScene& level, const std::string& name);
std::vector<PartState> partStates(const play::LevelScene& level, const std::vector<std::string>& names);
// Those of the level on show.
PartState partState(LevelDriver& d, const std::string& name);
std::vector<PartState> partStates(LevelDriver& d, const std::vector<std::string>& names);

// The frames the level has run since its show "will": each ran the movers' steps, then the physics step.
int framesSinceShown(LevelDriver& d);

// One part's state after each of `frames` more frames, with the frame's number since the show.
struct Sample {
  int frame;
  PartState state;
};
std::vector<Sample> track(LevelDriver& d, const std::string& name, int frames);

// The frames (since the show) at whose start a part's velocity along x (or y) changed sign.
std::vector<int> turnFrames(const std::vector<Sample>& samples, bool alongX);
// The frames at which a part moving right was put back to the left.
std::vector<int> wrapFrames(const std::vector<Sample>& samples);

}  // namespace testing_support
