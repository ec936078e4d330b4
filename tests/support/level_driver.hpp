#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/sprite.hpp"
#include "play/level_scene.hpp"
#include "tests/support/game_harness.hpp"

namespace testing_support {

// A harness for play in a level: the result screens and the menu as stand-ins until they exist, and
// enough lives for a search.
HarnessOptions levelOptions(std::map<std::string, std::string> files = {{"lives.data", "1000"}});

// A pull on the food, from its centre to the point where the finger lets go.
struct Pull {
  double dx = 0, dy = 0;
};
// The pull that launches at `degrees` above the horizontal (positive to the right), `length` long.
Pull pullFor(double degrees, double length);

enum class Outcome { Won, LifeLost, Undecided };

// What one flight did, seen frame by frame.
struct Flight {
  Outcome outcome = Outcome::Undecided;
  double endMs = 0;             // the frame that decided it
  double closestToCreature = 0; // the food's nearest pass at the morp, centre to centre
  int stars = 0;                // when the outcome was decided
};

// Enters a level through the scene manager, lets it settle for 600 ms, and plays it with touches on the food.
class LevelDriver {
public:
  explicit LevelDriver(int level, HarnessOptions options = levelOptions());
  // A new run of the game, entering the level afresh and letting it settle.
  void restart();

  Harness& h() { return *harness_; }
  play::LevelScene& level();
  // When the level's show "will" ran.
  double enteredAt() const { return enteredAt_; }

  // On the stage, by name (the game's myName where it has one).
  engine::DisplayObject* object(const std::string& name);
  engine::Sprite* food();
  engine::Point foodPlace();

  void frame();
  void runFrames(int count);
  // Until the level accepts a touch on the food again (after a lost life's set-up).
  void waitUntilReady();

  // Touch-down on the food, a drag to the pulled-back point, and the release there.
  void shoot(Pull pull, int touchId = 0);
  // Frames until the attempt is won or a life is lost, at most `maxMs` of flight.
  Flight fly(double maxMs = 8000);

  // A coarse-to-fine search over pulls, one attempt per pull in this level, until one wins; the level is
  // left on the frame of the winning contact, with that flight in `won`.
  std::optional<Pull> findWinningPull(double minDegrees, double maxDegrees, Flight* won = nullptr);

private:
  int levelNumber_;
  HarnessOptions options_;
  std::unique_ptr<Harness> harness_;
  double enteredAt_ = 0;
};

}  // namespace testing_support
