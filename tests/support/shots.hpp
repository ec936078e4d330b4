#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/level_driver.hpp"

namespace testing_support {

// Each level's winning shot is a script of the game's own, tests/shots/levelN.txt, played on a game whose
// documents folder holds only "resumeLVL.data" and "furthestLVL.data" set to N: it taps the menu's play
// button, pulls and lets go, and quits once "win" is shown.
std::filesystem::path shotFile(int level);
// The levels that have a shot file, in order.
std::vector<int> levelsWithShots();
std::string readFile(const std::filesystem::path& file);
// The documents folder a shot starts from.
std::map<std::string, std::string> shotFiles(int level);

// The pull of a shot file: from where its touch begins to where it ends.
Pull shotPull(int level);

// What a shot did, seen from outside the level: the scenes asked for, the display tree and the stored files.
struct ShotRecord {
  std::vector<std::string> flow;  // every scene asked for, in order
  std::optional<double> levelShownAt;
  std::optional<double> winAskedAt;
  // The coins that went from shown to hidden, in that order.
  std::vector<std::string> coinsTaken;
  // Whether the scene shown before the level was still loaded once the level stood alone.
  bool previousSceneStayed = false;
  int starsWin = 0;  // when "win" was asked for
  long long karmaPoints = 0;
  int livesLost = 0;
  std::string sceneAtEnd;
};

// Plays a script in-process on the real game from the shot's documents folder, until it quits.
ShotRecord playShot(int level, const std::string& script, std::uint64_t seed = 1);

}  // namespace testing_support
