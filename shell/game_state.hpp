#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/physics/physics.hpp"

namespace shell {

// The process-wide values through which the scenes hand the game on to one another.
struct GameState {
  std::optional<int> thisLevel;  // set by the menu and by each level
  int resumeLVL = 1;
  int furthestLVL = 1;
  int lives = 1;
  long long karmaPoints = 0;
  long long jugadas = 0;
  std::string rate = "NO";
  std::string show_ads = "true";
  std::string video;
  int numViews = 0;
  std::string fecha_actual;  // "fecha.actual"
  int soundOn = 1;
  int musicOn = 1;
  int starsWin = 0;
  std::optional<int> thisTime;
  std::string fontName;
  bool modo_debug = false;

  engine::CollisionFilter playerCollisionFilter;
  engine::CollisionFilter wallCollisionFilter;
  engine::CollisionFilter coinCollisionFilter;
};

GameState& game();
// A fresh state, as before start-up (tests run the game many times in one process).
void resetGame();

}  // namespace shell
