#include "tests/support/level_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"

namespace testing_support {
namespace {

struct Candidate {
  double degrees, length, closest;
};

}  // namespace

HarnessOptions levelOptions(std::map<std::string, std::string> files) {
  HarnessOptions o;
  o.files = std::move(files);
  return o;
}

HarnessOptions withLives(int lives) { return levelOptions({{"lives.data", std::to_string(lives)}}); }

HarnessOptions withSeed(std::uint64_t seed, HarnessOptions options) {
  options.seed = seed;
  return options;
}

HarnessOptions withBonusRoll() { return withSeed(seedRollingSeven()); }

HarnessOptions sixteenByNine() {
  HarnessOptions o = levelOptions();
  o.content.reset();
  // With no content size set, the window decides it. 800 * 16 / 9 is about 1422.2, so 1423 is the
  // next whole width.
  o.window = {1423, 800};
  return o;
}

HarnessOptions narrowerShorter() {
  HarnessOptions o = levelOptions();
  o.content = {{1200, 800}};
  return o;
}

// At length 100, 0 degrees pulls by (-100, 0), 90 degrees by (0, 100) and 45 degrees by about
// (-70.7, 70.7).
Pull pullFor(double degrees, double length) {
  const double a = degrees * std::numbers::pi / 180;
  return {-length * std::cos(a), length * std::sin(a)};
}

LevelDriver::LevelDriver(int level, HarnessOptions options, int settleFrames)
    : levelNumber_(level), options_(std::move(options)), settleFrames_(settleFrames) {
  restart();
}

LevelDriver atShow(int level, HarnessOptions options) { return LevelDriver(level, std::move(options), 0); }

void LevelDriver::restart() {
  harness_.reset();
  harness_ = std::make_unique<Harness>(options_);
  auto& scenes = harness_->rt().scenes();
  const std::string name = "level" + std::to_string(levelNumber_);
  scenes.gotoScene(name, {engine::Effect::None, 0, {}, false});
  while (scenes.currentName() != name) frame();
  enteredAt_ = harness_->now() - kFrameMs;
  runFrames(settleFrames_);
}

// Valid only while a level is the current scene, as it is after a restart; once a won level has
// left, the cast has nothing to give. The reference ends with the next restart.
play::LevelScene& LevelDriver::level() {
  return *dynamic_cast<play::LevelScene*>(harness_->rt().scenes().current());
}

// Null when nothing on the stage has that name. The pointer is for use at once, since a later
// frame may remove the object.
engine::DisplayObject* LevelDriver::object(const std::string& name) {
  return harness_->rt().display().stage().findByName(name).get();
}

engine::Sprite* LevelDriver::food() { return dynamic_cast<engine::Sprite*>(object("player")); }

engine::Point LevelDriver::foodPlace() {
  auto* f = food();
  // Without a food this gives (0, 0), and a shot would then be dragged from there.
  return f ? engine::Point{f->x, f->y} : engine::Point{};
}

void LevelDriver::frame() { harness_->rt().frame(); }

void LevelDriver::runFrames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

// Gives up silently after 300 frames, so a caller that depends on readiness has to check it.
void LevelDriver::waitUntilReady() {
  for (int i = 0; i < 300 && level().attempt().canShoot != 1; ++i) frame();
}

// A lost life goes on in the same harness with its changed lives count, while a restart brings
// back the initial files and seed.
void LevelDriver::nextAttempt(const Flight& last) {
  // A won level has left; a food at rest ends nothing.
  if (last.outcome == Outcome::LifeLost)
    waitUntilReady();
  else
    restart();
}

Flight LevelDriver::enterWaitAndShoot(double waitMs, Pull pull, double maxFlightMs) {
  restart();
  // The wait is counted from the end of the settling frames, not from the level's entry.
  harness_->runFor(waitMs);
  shoot(pull);
  return fly(maxFlightMs);
}

void LevelDriver::shoot(Pull pull, int touchId) {
  // Read once, so that all three phases use the same start point. No frame runs between them, and
  // the shared id makes them one drag.
  const engine::Point at = foodPlace();
  harness_->touch(engine::TouchPhase::Began, at.x, at.y, touchId);
  harness_->touch(engine::TouchPhase::Moved, at.x + pull.dx, at.y + pull.dy, touchId);
  harness_->touch(engine::TouchPhase::Ended, at.x + pull.dx, at.y + pull.dy, touchId);
}

std::array<bool, 3> LevelDriver::coinsShown() {
  std::array<bool, 3> shown{};
  for (int i = 0; i < 3; ++i) {
    auto* c = object("coin" + std::to_string(i + 1));
    // A coin counts as shown only if it exists and is not fully transparent, so fading out and
    // removal both read as taken.
    shown[i] = c && c->alpha > 0;
  }
  return shown;
}

// Runs until the food disappears, the lives change or maxMs runs out; in the last case the outcome
// keeps the value Flight starts with.
Flight LevelDriver::fly(double maxMs) {
  Flight f;
  const int lives = shell::game().lives;
  auto& stage = harness_->rt().display().stage();
  // Held, not looked up each frame: the trail makes the stage large.
  const engine::Handle<engine::DisplayObject> foodObject(stage.findByName("player"));
  std::array<engine::Handle<engine::DisplayObject>, 3> coins;
  for (int i = 0; i < 3; ++i) coins[i] = stage.findByName("coin" + std::to_string(i + 1));
  // Followed frame by frame: on some levels the morp moves.
  const engine::Handle<engine::DisplayObject> creature(stage.findByName("finish"));
  // Larger than the distances expected on a level, so the first measured one replaces it. It stays
  // if no distance is ever measured.
  f.closestToCreature = 1e9;
  std::array<bool, 3> shown = coinsShown();
  const double end = harness_->now() + maxMs;
  while (harness_->now() < end) {
    frame();
    for (int i = 0; i < 3; ++i) {
      const bool now = coins[i] && coins[i]->alpha > 0;
      // Comparing with the previous frame records a coin once, in the frame it goes. A coin the
      // level lacks was never shown and is never listed.
      if (shown[i] && !now) f.coinsTaken.push_back("coin" + std::to_string(i + 1));
      shown[i] = now;
    }
    auto* p = foodObject.get();
    // A missing food is read as a win, and this is checked before the lives, so a win takes
    // precedence when both happen in one frame.
    if (!p) {
      f.outcome = Outcome::Won;
      break;
    }
    if (auto* c = creature.get()) f.closestToCreature = std::min(f.closestToCreature, std::hypot(p->x - c->x, p->y - c->y));
    if (shell::game().lives != lives) {
      f.outcome = Outcome::LifeLost;
      break;
    }
  }
  f.endMs = harness_->now() - kFrameMs;
  return f;
}

std::optional<Pull> LevelDriver::findWinningPull(double minDegrees, double maxDegrees, Flight* won) {
  return findWinningPull(PullGrid{.minDegrees = minDegrees, .maxDegrees = maxDegrees}, won);
}

// The first shot uses the level as it stands, so it must be ready to shoot. On a win the level is
// left at that moment and won is filled in; without one, won stays untouched.
std::optional<Pull> LevelDriver::findWinningPull(const PullGrid& g, Flight* won) {
  std::vector<Candidate> tried;
  auto attempt = [&](double degrees, double length) -> bool {
    shoot(pullFor(degrees, length));
    const Flight f = fly();
    if (f.outcome == Outcome::Won) {
      if (won) *won = f;
      return true;
    }
    nextAttempt(f);
    // Misses from the finer rounds are added as well, so a later round can centre on them.
    tried.push_back({degrees, length, f.closestToCreature});
    return false;
  };
  std::optional<Pull> found;
  // Bounds are inclusive, with a small margin for rounding. A length step of 0 advances by 1,
  // which gives one pass when both ends are equal; the degree step must be above 0.
  auto grid = [&](double d0, double d1, double dStep, double l0, double l1, double lStep) {
    for (double d = d0; d <= d1 + 1e-9; d += dStep)
      for (double l = l0; l <= l1 + 1e-9; l += lStep > 0 ? lStep : 1)
        if (attempt(d, l)) {
          found = pullFor(d, l);
          return true;
        }
    return false;
  };
  if (grid(g.minDegrees, g.maxDegrees, g.degreeStep, g.minLength, g.maxLength, g.lengthStep)) return found;
  // Around the nearest misses, ever finer.
  double dStep = g.degreeStep, lStep = g.minLength == g.maxLength ? 0 : g.lengthStep;
  // From steps of 4 degrees and 20 in length, the first round uses 1 and 5: five angles from -2 to
  // +2 and five lengths from -10 to +10 around each miss, so up to 75 shots for three misses. With
  // a single length only the angle is refined.
  for (int round = 0; round < 3; ++round) {
    std::sort(tried.begin(), tried.end(), [](const Candidate& a, const Candidate& b) { return a.closest < b.closest; });
    // Copied, because the grid calls below append to tried and could move its elements.
    const std::vector<Candidate> best(tried.begin(), tried.begin() + std::min<std::size_t>(3, tried.size()));
    dStep /= 4;
    lStep /= 4;
    for (const Candidate& c : best)
      if (grid(c.degrees - 2 * dStep, c.degrees + 2 * dStep, dStep, c.length - 2 * lStep, c.length + 2 * lStep, lStep))
        return found;
  }
  return std::nullopt;
}

void expectPlaces(LevelDriver& d, std::span<const ObjectPlace> places, double tolerance) {
  for (const ObjectPlace& p : places) {
    auto* o = d.object(p.object);
    EXPECT_NE(o, nullptr) << p.object;
    // Going on after a missing object lets one call report the others too.
    if (!o) continue;
    EXPECT_NEAR(o->x, p.x, tolerance) << p.object;
    EXPECT_NEAR(o->y, p.y, tolerance) << p.object;
  }
}

void expectSpans(LevelDriver& d, std::span<const WallSpan> spans, double tolerance) {
  for (const WallSpan& s : spans) {
    auto* wall = d.level().wall(s.wall).get();
    EXPECT_NE(wall, nullptr) << s.wall;
    if (!wall) continue;
    const auto b = wall->contentBounds();
    EXPECT_NEAR(b.xMin, s.xMin, tolerance) << s.wall;
    EXPECT_NEAR(b.xMax, s.xMax, tolerance) << s.wall;
    EXPECT_NEAR(b.yMin, s.yMin, tolerance) << s.wall;
    EXPECT_NEAR(b.yMax, s.yMax, tolerance) << s.wall;
  }
}

void expectCentre(LevelDriver& d, const std::string& wall, double x, double y) {
  auto* rect = d.level().wall(wall).get();
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_NE(rect, nullptr) << wall;
  EXPECT_NEAR(rect->x, x, kTolerance) << wall;
  EXPECT_NEAR(rect->y, y, kTolerance) << wall;
}

testing::AssertionResult cropsBy(LevelDriver& d, double xDif, double yDif) {
  const play::Frame& f = d.level().frame();
  // Compared exactly, without a tolerance.
  if (f._xDif == xDif && f._yDif == yDif) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "cropped by " << f._xDif << " across and " << f._yDif << " down";
}

std::vector<std::string> drawnBetween(LevelDriver& d, const std::string& first, const std::string& last) {
  std::vector<std::string> names;
  for (const auto& child : d.level().view().children()) names.push_back(child->name);
  const auto from = std::find(names.begin(), names.end(), first);
  // Searching from first on means a wrong order gives an empty list, as does a missing name. With
  // children a, b, c, d, asking for b to d gives b, c, d.
  const auto to = std::find(from, names.end(), last);
  if (to == names.end()) return {};
  return {from, to + 1};
}

engine::Point wallPoint(LevelDriver& d, const std::string& wall, double u, double v) {
  auto* rect = d.level().wall(wall).get();
  if (!rect) {
    ADD_FAILURE() << "no wall " << wall;
    return {};
  }
  // u and v are fractions of the wall's size, counted from its local origin: 0.5 on a wall 200
  // wide is local x 100, then carried through the wall's transform.
  return rect->localToContent({u * rect->width(), v * rect->height()});
}

// The points must differ in y. From (0, 0) to (10, 20), y = 5 gives 2.5; a y beyond the two points
// follows the extended line.
double xWhereLineCrosses(engine::Point a, engine::Point b, double y) {
  return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
}

// The points must differ in x. From (0, 0) to (10, 20), x = 5 gives 10.
double yWhereLineCrosses(engine::Point a, engine::Point b, double x) {
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

namespace {

void tapAtTheMiddleOf(LevelDriver& d, const engine::DisplayObject* object) {
  const auto b = object->contentBounds();
  d.h().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

}  // namespace

void tapCentre(LevelDriver& d, const std::string& name) {
  auto* object = d.object(name);
  if (!object) {
    ADD_FAILURE() << "no " << name << " to tap";
    return;
  }
  tapAtTheMiddleOf(d, object);
}

void tapOverlayButton(LevelDriver& d, const std::string& name) {
  auto* overlay = d.h().rt().scenes().overlay();
  auto* button = overlay ? overlay->view().findByName(name).get() : nullptr;
  if (!button) {
    ADD_FAILURE() << "no overlay with a button " << name;
    return;
  }
  tapAtTheMiddleOf(d, button);
}

std::function<void(int)> throughALostLifeAndThePause(LevelDriver& d, LostLifeAndPause at) {
  // The overlay fades out over 400 ms.
  const int gone = at.resumeAt + static_cast<int>(std::ceil(400 / kFrameMs)) + 1;
  return [&d, at, gone](int frame) {
    auto& scenes = d.h().rt().scenes();
    if (frame == at.shotAt) d.shoot({0, 0});
    if (frame == at.pauseAt) tapCentre(d, "pauseButton");
    if (frame > at.pauseAt && frame <= at.resumeAt) {
      EXPECT_EQ(scenes.overlayName(), "paused") << "frame " << frame;
    }
    if (frame == at.resumeAt) tapOverlayButton(d, "play");
    if (frame == gone) {
      EXPECT_EQ(scenes.overlay(), nullptr) << "frame " << frame;
    }
  };
}

void bounceOff(LevelDriver& d, std::span<const std::string> walls, int count) {
  auto& stage = d.h().rt().display().stage();
  for (int i = 0; i < count; ++i) {
    // Walls are taken in turn, so two walls and a count of 5 give first, second, first, second,
    // first. The list must not be empty when count is above 0.
    const engine::Handle<engine::DisplayObject> wall(d.level().wall(walls[i % walls.size()]));
    // Calls the level's handler directly, with no physics step, and looks the food up anew because
    // an earlier contact may have removed it.
    d.level().onCollision({engine::ContactPhase::Began, stage.findByName("player"), wall});
  }
}

// Returns the lowest such seed from 1 up. The search leaves the shared generator one roll past it,
// so a game must be seeded again to get the 7 first.
std::uint64_t seedRollingSeven() {
  for (std::uint64_t seed = 1;; ++seed) {
    shell::random::seed(seed);
    if (shell::random::between(1, 10) == 7) return seed;
  }
}

}  // namespace testing_support
