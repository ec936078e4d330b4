// The slingshot: aiming, the launch and the trail of the flight.
#include <cmath>

#include "engine/platform/runtime.hpp"
#include "play/level_scene.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/off_frame.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"

namespace play {
namespace {

// Far longer than any pull across a screen, and short enough that its force stays in the physics' floats
// (a longer one once flew through coins and the morp within one frame).
constexpr double kLongestPull = 1e5;

// The pull, kept in its direction but no longer than the longest; none when it is no number.
engine::Point cappedPull(double dx, double dy) {
  const double length = std::hypot(dx, dy);
  if (!std::isfinite(length)) return {0, 0};
  if (length <= kLongestPull) return {dx, dy};
  return {dx / length * kLongestPull, dy / length * kLongestPull};
}

}  // namespace

// Takes one drag from press to release. canShoot gates the press and the aiming; isFocus ties the
// later phases to an accepted press, so a release without one launches nothing. The result is true
// on every path, even when the food is gone.
bool LevelScene::cueShot(const engine::TouchEvent& event) {
  using engine::TouchPhase;
  auto* foodObject = food.get();
  if (!foodObject) return true;
  auto& rt = engine::runtime();
  if (event.phase == TouchPhase::Began && attempt_.canShoot == 1) {
    removeAim();
    shell::GameState& g = shell::game();
    g.jugadas += 1;
    valueStore::storeValue("jugadas.data", g.jugadas);
    rt.input().setFocus(food.lock(), event.id);
    isFocus = true;
    // Leftover motion would add to the launch force and bend the shot away from the aim.
    rt.physics().setLinearVelocity(foodObject, 0, 0);
    rt.physics().setAngularVelocity(foodObject, 0);
    if (auto* ring = targetRing.get()) {
      ring->x = foodObject->x;
      ring->y = foodObject->y;
      // A second listener would turn the ring by 8 degrees a frame instead of 4.
      if (!startRotation)
        startRotation = onEnterFrame([this] {
          if (auto* r = targetRing.get()) r->rotation += 4;
        });
      // The release's fade of an earlier shot must not hold the ring back.
      engine::cancelTweens(ring);
      tween(targetRing, {{engine::Prop::Alpha, 0.4}, {engine::Prop::XScale, 0.5}, {engine::Prop::YScale, 0.5}},
            over(200));
    }
    sfx::playEffect(sfx::effects().stretchSound);
  } else if (event.phase == TouchPhase::Moved && isFocus && attempt_.canShoot == 1) {
    aimAt(event);
  } else if ((event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) && isFocus) {
    launch(event);
  }
  return true;
}

// Draws the aim anew on each move: a line from food to finger, and a circle around the food whose
// radius is the length of the drag. It relies on cueShot having checked the food.
void LevelScene::aimAt(const engine::TouchEvent& event) {
  removeAim();
  auto& display = engine::runtime().display();
  const engine::Point at{food->x, food->y};
  auto line = display.newLine(nullptr, at.x, at.y, event.x, event.y);
  line->stroke = {1, 1, 1, 1};
  line->alpha = 0.2;
  line->strokeWidth = aimLineWidth();
  line->name = "myLine";
  myLine = line;
  auto circle = display.newCircle(nullptr, at.x, at.y, distanceBetween(at, {event.x, event.y}));
  circle->alpha = 0.25;
  circle->name = "myCirc";
  myCirc = circle;
}

double LevelScene::aimLineWidth() const {
  return isIpad() || frame_.contentWidth == 960 ? 5 : 0.03 * frame_.h;
}

bool LevelScene::isIpad() const { return engine::runtime().device().modelName == "iPad"; }

void LevelScene::removeAim() {
  myCirc.remove();
  myLine.remove();
}

void LevelScene::launch(const engine::TouchEvent& event) {
  auto& rt = engine::runtime();
  rt.input().releaseFocus(event.id);
  isFocus = false;
  if (auto* ring = targetRing.get()) {
    engine::cancelTweens(ring);
    tween(targetRing, {{engine::Prop::Alpha, 0.0}, {engine::Prop::XScale, 1.0}, {engine::Prop::YScale, 1.0}},
          over(ringFadeOutMs(), [this] {
            engine::core().frames.remove(startRotation);
            startRotation = {};
          }));
  }
  removeAim();
  sfx::playEffect(sfx::effects().shotSound);
  auto* foodObject = food.get();
  const engine::Point pull = cappedPull(foodObject->x - event.x, foodObject->y - event.y);
  const double f = launchFactor();
  rt.physics().applyForce(foodObject, pull.x * f, pull.y * f, foodObject->x, foodObject->y);
  attempt_.canShoot = 0;
  attempt_.bounceCount = 0;
  attempt_.bounceReset = 0;
  rt.physics().setGravity(0, frame_.h * params_.gravityFactor);
  // The trail of the attempt before goes now, in one step.
  if (attempt_.TrailSwitch == 1)
    trailGroup2.remove();
  else
    trailGroup.remove();
  trailDots_ = true;
  dropTrailDot();
  engine::core().timers.cancel(trailTimer);
  trailTimer = every(100, 0, [this](int) { maketrail(); });
}

// The order decides: a simulator uses the level's own factor whatever device it imitates. At h =
// 900 tablets get 36 and phones 18, twice the force for the same drag.
double LevelScene::launchFactor() const {
  const device::Profile& p = device::profile();
  const double h = frame_.h;
  if (p.isSimulator) return h * params_.simulatorForceFactor;
  if (p.isAndroid) return h * (p.isTablet ? 0.04 : 0.02);
  if (p.is_iPad) return h * 0.04;
  return h * 0.02;
}

// The group this attempt draws into; launch removes the other, which holds the trail of the
// attempt before.
engine::Group* LevelScene::currentTrailGroup() const {
  return attempt_.TrailSwitch == 1 ? trailGroup.get() : trailGroup2.get();
}

// Only the flag falls. The timer keeps ticking, so maketrail still notices a food that leaves the
// frame.
void LevelScene::stopTrailDots() { trailDots_ = false; }

void LevelScene::dropTrailDot() {
  auto* group = currentTrailGroup();
  auto* foodObject = food.get();
  if (!trailDots_ || !group || !foodObject) return;
  auto dot = engine::runtime().display().newCircle(group, foodObject->x, foodObject->y, 0.008 * frame_.contentHeight);
  dot->name = "trail";
}

void LevelScene::maketrail() {
  auto* foodObject = food.get();
  if (!foodObject) return;
  if (!shell::offFrame(foodObject->x, foodObject->y, frame_.w, frame_.h, offFrameMargin())) {
    dropTrailDot();
    return;
  }
  // The tick runs on without dots until onDeath stops it.
  if (attempt_.resetting == 0) loseLife(shell::game().lives >= 0);
}

}  // namespace play
