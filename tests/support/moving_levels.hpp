#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_harness.hpp"
#include "tests/support/level_driver.hpp"

// What the tests of the levels with moving parts and decoys share.
namespace testing_support {

// A began contact of the food with the named object (a creature: "finish", "buzzer1", "buzzer2"), handed to
// the level's contact handler as the physics world hands it.
void touchCreature(LevelDriver& d, const std::string& myName);

// The turns of a carousel's riders ("finish", "buzzer1", "buzzer2") over `frames` frames from now: the frame
// (counted from 1) in which a rider set off, and which one (0 the morp, 1 buzzer1, 2 buzzer2).
struct Turn {
  int frame;
  int rider;
  bool operator==(const Turn&) const = default;
};
std::vector<Turn> carouselTurns(LevelDriver& d, int frames, const std::function<void(int frame)>& beforeFrame = nullptr);
std::vector<int> turnPeriods(const std::vector<Turn>& turns);

// The level hidden for a scene that leaves it loaded: what its clean-up ends is seen not to run on.
void leaveForAScene(LevelDriver& d);

// The file names ("buzz.mp3") of the sounds on the active channels, from channel 1 up.
std::vector<std::string> soundsPlaying(Harness& h);

// The put-backs of the three rows of doors over `frames` frames from now: for each row the frames (counted
// from 1) in which its doors were put back on the centre line, and whether both doors of the row moved back
// in each of them. `beforeFrame` runs before each frame with its count.
struct DoorPutBacks {
  std::array<std::vector<int>, 3> frames;
  bool bothDoorsEveryTime = true;
};
DoorPutBacks doorPutBacks(LevelDriver& d, int frames, const std::function<void(int frame)>& beforeFrame = nullptr);
// The frames between one put-back and the next, for each of a row's put-backs after its first.
std::vector<int> periods(const std::vector<int>& putBacks);

// The three rows of doors closed at the design size, as a door level has them at its show: one block 0.2w
// wide at each row's height, split at the centre line; then `more`.
std::vector<WallSpan> closedDoorsAnd(std::vector<WallSpan> more);
// The drawing order of a door level from its creatures to what comes after its walls: the floor sensor, then
// the eleven walls (the doors, the column's three blocks, the two slopes), each drawn as a "bounce-wall".
std::vector<std::string> underTheDoorLevelsWalls(std::vector<std::string> creatures, const std::string& next);

// The scene that the win screen's play button opens after `level` has been won, once it is shown; empty
// when none opened.
std::string levelOpenedByTheWinScreenOf(int level);

}  // namespace testing_support
