#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/sprite.hpp"
#include "play/level_scene.hpp"
#include "tests/support/game_harness.hpp"

namespace testing_support {

inline constexpr double kFrameMs = 1000.0 / 30;
inline constexpr double kTolerance = 1e-6;
// The worked positions are given to a tenth of a unit.
inline constexpr double kWorkedTolerance = 0.05 + kTolerance;

// A harness for play in a level, with the game's own screens around it and enough lives for a search.
HarnessOptions levelOptions(std::map<std::string, std::string> files = {{"lives.data", "1000"}});
HarnessOptions withLives(int lives);
HarnessOptions withSeed(std::uint64_t seed, HarnessOptions options = levelOptions());
// Seeded so that the level's bonus roll comes up seven.
HarnessOptions withBonusRoll();
// A 16:9 phone's window, 1423 by 800, with no fixed content size: the frame crops 2 across and 100 down.
HarnessOptions sixteenByNine();
// Content of 1200 by 800: 225 short of the design's width and 100 of its height.
HarnessOptions narrowerShorter();

// A pull on the food, from its centre to the point where the finger lets go.
struct Pull {
  double dx = 0, dy = 0;
};
// The pull that launches at `degrees` above the horizontal (positive to the right), `length` long.
Pull pullFor(double degrees, double length);
// Straight down or up from the start, hard.
inline const Pull kStraightDown = pullFor(-90, 150), kStraightUp = pullFor(90, 150);

// The pulls a search tries first, every direction with every length; its finer rounds keep to these
// lengths (equal ones: the direction alone is searched).
struct PullGrid {
  double minDegrees = 0, maxDegrees = 0, degreeStep = 5;
  double minLength = 30, maxLength = 150, lengthStep = 10;
};

enum class Outcome { Won, LifeLost, Undecided };

// What one flight did, seen frame by frame.
struct Flight {
  Outcome outcome = Outcome::Undecided;
  double endMs = 0;             // the frame that decided it
  double closestToCreature = 0; // the food's nearest pass at the morp, where the morp is at each frame
  // The coins that went from shown to hidden during the flight, in that order, as the display shows them.
  std::vector<std::string> coinsTaken;
};

// The frames a level is left to settle once it is entered: the food shows, and takes touches, from the first
// frame of its fade; level 1's wall rises in 550 ms.
inline constexpr int kSettleFrames = 18;

// Enters a level through the scene manager, lets it settle for 600 ms, and plays it with touches on the food.
class LevelDriver {
public:
  // With no settling the level stands as its show "will" left it, before any physics step.
  explicit LevelDriver(int level, HarnessOptions options = levelOptions(), int settleFrames = kSettleFrames);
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
  // After a flight that lost a life, the level's next attempt; after any other, a new visit.
  void nextAttempt(const Flight& last);

  // Touch-down on the food, a drag to the pulled-back point, and the release there.
  void shoot(Pull pull, int touchId = 0);
  // Frames until the attempt is won or a life is lost, at most `maxMs` of flight.
  Flight fly(double maxMs = 8000);
  // The level entered afresh and left to settle, `waitMs` more, then a shot: where things move, the same
  // call gives the same flight.
  Flight enterWaitAndShoot(double waitMs, Pull pull, double maxFlightMs = 8000);
  // Whether each of coin1, coin2 and coin3 is shown (alpha above 0).
  std::array<bool, 3> coinsShown();

  // A coarse-to-fine search over pulls, one attempt per pull in this level, until one wins; the level is
  // left on the frame of the winning contact, with that flight in `won`.
  std::optional<Pull> findWinningPull(double minDegrees, double maxDegrees, Flight* won = nullptr);
  std::optional<Pull> findWinningPull(const PullGrid& grid, Flight* won = nullptr);

private:
  int levelNumber_;
  HarnessOptions options_;
  int settleFrames_;
  std::unique_ptr<Harness> harness_;
  double enteredAt_ = 0;
};

// The level as its show "will" left it, before any physics step.
LevelDriver atShow(int level, HarnessOptions options = levelOptions());

// A level's worked positions: objects on the stage by name, walls by the level's own names as axis-aligned
// boxes; each checked with a test expectation.
struct ObjectPlace {
  std::string object;
  double x, y;
};
struct WallSpan {
  std::string wall;
  double xMin, xMax, yMin, yMax;
};
void expectPlaces(LevelDriver& d, std::span<const ObjectPlace> places, double tolerance);
void expectSpans(LevelDriver& d, std::span<const WallSpan> spans, double tolerance);
// A turned wall, by its centre.
void expectCentre(LevelDriver& d, const std::string& wall, double x, double y);
// Whether the level's frame is cropped by exactly these amounts.
testing::AssertionResult cropsBy(LevelDriver& d, double xDif, double yDif);
// The names in the level's view from `first` to `last`, both included, in drawing order; empty when either
// is missing.
std::vector<std::string> drawnBetween(LevelDriver& d, const std::string& first, const std::string& last);

// A point of a turned wall on the stage, given as fractions of its own rectangle before the turn ((0, 0) its
// top-left corner, (1, 0) its top-right): its faces and axis are lines through two such points.
engine::Point wallPoint(LevelDriver& d, const std::string& wall, double u, double v);
// Where the line through a and b crosses the horizontal line at y, or the vertical line at x.
double xWhereLineCrosses(engine::Point a, engine::Point b, double y);
double yWhereLineCrosses(engine::Point a, engine::Point b, double x);

// A tap at the middle of an object on the stage.
void tapCentre(LevelDriver& d, const std::string& name);
// A tap at the middle of a button of the overlay shown ("play", "menu").
void tapOverlayButton(LevelDriver& d, const std::string& name);

// What a run does, frame by frame (counted from 1), to go through a lost life and under the game's own pause
// overlay: a shot with no pull, down onto the floor, before frame `shotAt`; the level's pause button before
// `pauseAt`; the overlay's play button before `resumeAt`. The overlay is expected up in between, and gone
// once its fade out has ended.
struct LostLifeAndPause {
  int shotAt, pauseAt, resumeAt;
};
std::function<void(int frame)> throughALostLifeAndThePause(LevelDriver& d, LostLifeAndPause at);

// Began contacts of the food with the named walls in turn, `count` in all, handed to the level's contact
// handler as the physics world hands them.
void bounceOff(LevelDriver& d, std::span<const std::string> walls, int count);

// A seed whose first draw from 1 to 10, the bonus roll of the level entered, is 7.
std::uint64_t seedRollingSeven();

}  // namespace testing_support
