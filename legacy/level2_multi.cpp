#include "legacy/level2_multi.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/transition.hpp"
#include "engine/platform/runtime.hpp"
#include "legacy/event_sound.hpp"
#include "legacy/pinch.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/off_frame.hpp"
#include "sheets/sequences.hpp"
#include "sheets/sheet_module.hpp"

namespace legacy {
namespace {

constexpr double kTrayWidth = 120, kTrayHeight = 62;
constexpr double kGravityFactor = 0.0546875;
constexpr double kOffFrameMargin = 0.1;  // of the width, past either side

struct PieceLook {
  const char* file;
  double x, y;
  double smallWidth, smallHeight, largeWidth, largeHeight;
};
constexpr std::array<PieceLook, 3> kPieces{{
    {"square.png", 25, 20, 30, 30, 60, 60},
    {"triangulo.png", 65, 20, 30, 30, 60, 60},
    {"column.png", 65, 50, 50, 15, 100, 30},
}};
constexpr std::array<engine::Point, 3> kTriangleOutline{{{-30, 30}, {30, 30}, {30, -30}}};

engine::TweenOptions over(double ms, std::function<void()> onComplete = nullptr) {
  engine::TweenOptions o;
  o.timeMs = ms;
  o.onComplete = std::move(onComplete);
  return o;
}

// Either side may be the named one, and either may be null. The whole name must match, so "wall"
// doesn't catch "bounce-wall".
bool names(const engine::Contact& c, const char* name) {
  const auto* a = c.object1.get();
  const auto* b = c.object2.get();
  return (a && a->name == name) || (b && b->name == name);
}

}  // namespace

// With 7 seconds left a win brings 7 * 100 = 700 credits, or 1400 if the bounces stayed within
// kMaxBounce.
long long Level2Multi::creditsFor(int seconds, int bounces) {
  const long long credits = static_cast<long long>(kMaxTime - seconds) * 100 * (bounces <= kMaxBounce ? 2 : 1);
  // Past the ten seconds a win would take credits away.
  return std::max(0LL, credits);
}

std::span<const engine::Point> Level2Multi::triangleOutline() { return kTriangleOutline; }

// Not exact opposites of each other: a piece at x = 120 with y up to 62 is in neither, so it keeps
// its size and gets no body.
bool Level2Multi::inTray(const engine::DisplayObject& p) { return p.y <= kTrayHeight && p.x < kTrayWidth; }
bool Level2Multi::outsideTray(const engine::DisplayObject& p) { return p.y > kTrayHeight || p.x > kTrayWidth; }

Level2Multi::Level2Multi() {
  auto& rt = engine::runtime();
  w_ = rt.screen().contentWidth;
  h_ = rt.screen().contentHeight;
  rt.native().hideStatusBar();
  // The pieces are turned with several fingers. This setting and the drawing mode belong to the
  // shared runtime, so destroy sets both back.
  rt.input().setMultitouch(true);
  rt.physics().setRunning(true);
  rt.physics().setDrawMode(engine::PhysicsDrawMode::Hybrid);
}

void Level2Multi::create(engine::Group& view, const engine::ValueMap&) {
  auto& rt = engine::runtime();
  auto& display = rt.display();
  view_ = &view;

  auto background = display.newImage(&view, "background1.png", 1550, 979);
  background->x = w_ / 2;
  background->y = h_ / 2;
  background->name = "Back";
  background_ = background;

  toggles_ = std::make_unique<SoundToggles>(view, SoundToggles::Place{0.83 * w_, 0.969 * h_, 0.03027 * w_},
                                            SoundToggles::Place{0.37 * w_, 0.969 * h_, 0.03 * w_}, owner());

  auto morp = display.newImage(&view, "morp.png", 0.1 * h_, 0.1 * h_);
  morp->x = 0.804 * w_;
  morp->y = 0.2 * h_;
  // onCollision tells objects apart by name, so this one, "wall", "bounce-wall" and "pieza-movil"
  // must agree with the strings there.
  morp->name = "finish";
  finishCircle_ = morp;

  // Centred on the left edge, it reaches 6 widths to either side along the bottom, so it also lies
  // under food that has left the screen sideways.
  auto floor = display.newRect(&view, 0, h_, 12 * w_, 1);
  floor->name = "wall";
  floorSensor_ = floor;

  // Hangs from above the top edge down to 0.4 h.
  auto pillar = display.newRect(&view, 0.5 * w_, 0, 0.15 * w_, 0.8 * h_);
  pillar->imageFill = engine::ImageFill{rt.resources().image("wall.png"), 0.5, 0.2, 0, 0};
  pillar->strokeWidth = 1;
  pillar->stroke = {0, 0, 0, 1};
  pillar->name = "bounce-wall";
  hangingPillar_ = pillar;

  makePieces(view);
  makeFood(view);

  auto ring = display.newImage(&view, "target.png", 0.25 * h_, 0.25 * h_);
  ring->x = foodStartX_;
  ring->y = foodStartY_;
  ring->alpha = 0;
  if (device::profile().is_iPhone && w_ != 960) ring->xScale = ring->yScale = 0.45;
  targetRing_ = ring;

  newTrailGroup(trailGroup_);
  newTrailGroup(trailGroup2_);
}

void Level2Multi::makePieces(engine::Group& view) {
  auto& display = engine::runtime().display();
  auto tray = display.newImage(&view, "base.png", kTrayWidth, kTrayHeight);
  // With its corner at the origin the picture covers just the area inTray tests, 0 to 120 by 0 to
  // 62.
  tray->anchorX = tray->anchorY = 0;
  tray->name = "pieces_area";
  piecesArea_ = tray;
  for (std::size_t i = 0; i < kPieces.size(); ++i) {
    const PieceLook& look = kPieces[i];
    auto piece = display.newImage(&view, look.file, look.smallWidth, look.smallHeight);
    piece->x = look.x;
    piece->y = look.y;
    piece->name = "pieza-movil";
    pieces_[i] = piece;
  }
}

void Level2Multi::makeFood(engine::Group& view) {
  auto& display = engine::runtime().display();
  auto sprite = sheets::newSprite(&view, sheets::imageSheet(sheets::comidaFuego()), {{"C1", 1, 24, 500, 0}});
  sprite->setSize(0.1 * h_, 0.1 * h_);
  sprite->xScale = sprite->yScale = 0.5;
  sprite->x = foodStartX_ = 0.196 * w_;
  sprite->y = foodStartY_ = 0.3 * h_;
  sprite->name = "player";
  food_ = sprite;
  if (device::profile().is_iPad) {
    // Larger than the food, and unseen: easier to catch with a finger.
    auto box = display.newRect(&view, foodStartX_, foodStartY_, 0.15 * h_, 0.15 * h_);
    box->isVisible = false;
    box->isHitTestable = true;
    // The box stays at the start position, which is where the food rests whenever a shot is
    // allowed.
    foodTouchBox_ = box;
  }
}

// The bodies must be there before initVars, which ends by stopping the food's body.
void Level2Multi::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase != engine::Phase::Will) return;
  attachHandlers();
  addBodies();
  initVars();
  // The manager already names the old scene as previous here, so that scene is destroyed at the
  // start of the transition rather than after it.
  engine::runtime().scenes().removePreviousScene();
  trailGroup2_.remove();
  newTrailGroup(trailGroup2_);
  trailSwitch_ = 2;
}

void Level2Multi::attachHandlers() {
  if (auto* b = background_.get()) b->touch = [this](const engine::TouchEvent& e) { return tapToReset(e); };
  toggles_->attach();
  auto aim = [this](const engine::TouchEvent& e) { return cueShot(e); };
  if (auto* f = food_.get()) f->touch = aim;
  if (auto* box = foodTouchBox_.get()) box->touch = aim;
  collisionListener_ =
      engine::runtime().physics().addCollisionListener([this](const engine::Contact& c) { onCollision(c); }, owner());
  for (const auto& piece : pieces_)
    if (auto p = piece.lock())
      multitouch::addGestureListener(p, [this](const multitouch::GestureEvent& e) { return multitouchGesture(e); });
}

void Level2Multi::addBodies() {
  // The finish and the floor are sensors, which report contact but let the food pass; the pillar
  // is solid. The food is the one dynamic body, moved by gravity and by the force of a shot.
  auto& physics = engine::runtime().physics();
  const auto& g = shell::game();
  physics.addBody(finishCircle_.lock(), {.type = engine::BodyType::Static, .density = 1, .friction = 0.3, .bounce = 0.2,
                                         .radius = 0.05 * h_, .isSensor = true, .filter = g.wallCollisionFilter});
  physics.addBody(floorSensor_.lock(), {.type = engine::BodyType::Static, .density = 1, .friction = 0.3, .bounce = 0,
                                        .isSensor = true, .filter = g.wallCollisionFilter});
  physics.addBody(hangingPillar_.lock(), {.type = engine::BodyType::Static, .density = 1, .friction = 0.3, .bounce = 1,
                                          .filter = g.wallCollisionFilter});
  physics.addBody(food_.lock(), {.type = engine::BodyType::Dynamic, .density = 1, .friction = 0.3, .bounce = 0.2,
                                 .radius = 0.03 * h_, .filter = g.playerCollisionFilter});
}

void Level2Multi::initVars() {
  auto& g = shell::game();
  g.thisLevel = 2;
  g.thisTime = 0;
  countUpTimer_ = every(1000, 0, [](int) { shell::game().thisTime = shell::game().thisTime.value_or(0) + 1; });
  trailSwitch_ = 1;
  canShoot_ = 1;
  bounceReset_ = 0;
  // Set to 1 by a lost life and back to 0 when the lives text has faded; meanwhile no further life
  // is taken.
  resetting_ = 0;
  if (auto* f = food_.get()) {
    f->x = foodStartX_;
    f->y = foodStartY_;
  }
  tapSound_ = loadEffect("tap.mp3");
  bounceSound_ = loadEffect("bounce.mp3");
  stretchSound_ = loadEffect("stretch.mp3");
  shotSound_ = loadEffect("shot.mp3");
  awwSound_ = loadEffect("aww.mp3");
  toggles_->showFlags();
  onStart();
  // Without gravity the food hangs still at its start until launch turns gravity on.
  engine::runtime().physics().setGravity(0, 0);
  restFood();
}

void Level2Multi::onStart() {
  const double size = 0.0425 * h_;
  auto text = engine::runtime().display().newText(view_, "Level " + std::to_string(shell::game().thisLevel.value_or(2)),
                                                   w_ / 2, h_ / 2, shell::game().fontName, size);
  text->color = {1, 1, 1, 0.8};
  text->alpha = 0.25;
  text->name = "levelText";
  levelText_ = text;
  // The text grows by its scale: first to 0.1 h, then to 0.2 h as it fades.
  const double grown = 0.1 * h_ / size, last = 0.2 * h_ / size;
  // The screen height cancels out: 0.1 / 0.0425 is a scale of about 2.35, and 0.2 / 0.0425 about
  // 4.71.
  tween(levelText_, {{engine::Prop::XScale, grown}, {engine::Prop::YScale, grown}, {engine::Prop::Alpha, 0.8}},
        over(1000, [this, last] {
          tween(levelText_, {{engine::Prop::XScale, last}, {engine::Prop::YScale, last}, {engine::Prop::Alpha, 0.0}},
                over(250, [this] { levelText_.remove(); }));
        }));
}

void Level2Multi::play(const engine::Sound& sound) const {
  if (!effectsMuted()) playEvent(sound);
}

void Level2Multi::restFood() {
  auto& physics = engine::runtime().physics();
  physics.setLinearVelocity(food_.get(), 0, 0);
  physics.setAngularVelocity(food_.get(), 0);
}

bool Level2Multi::cueShot(const engine::TouchEvent& event) {
  using engine::TouchPhase;
  auto* food = food_.get();
  if (!food) return true;
  // The aim belongs to the one touch that began on the food; any other finger passing over it is ignored.
  const bool aimingTouch = aimTouch_ == event.id;
  if (event.phase == TouchPhase::Began && canShoot_ == 1 && !aimTouch_) {
    engine::runtime().input().setFocus(food_.lock(), event.id);
    aimTouch_ = event.id;
    restFood();
    if (auto* ring = targetRing_.get()) {
      ring->x = food->x;
      ring->y = food->y;
      if (!startRotation_)
        startRotation_ = onEnterFrame([this] {
          if (auto* r = targetRing_.get()) r->rotation += 4;
        });
      engine::cancelTweens(ring);
      tween(targetRing_, {{engine::Prop::Alpha, 0.4}, {engine::Prop::XScale, 0.5}, {engine::Prop::YScale, 0.5}}, over(200));
    }
    play(stretchSound_);
  } else if (event.phase == TouchPhase::Moved && aimingTouch && canShoot_ == 1) {
    aimAt(event);
  } else if ((event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) && aimingTouch) {
    launch(event);
  }
  return true;
}

void Level2Multi::aimAt(const engine::TouchEvent& event) {
  // Each move draws a new line and circle, so the old ones go first. The circle is centred on the
  // food and passes through the finger: 30 across and 40 down gives a radius of 50.
  removeAim();
  auto& rt = engine::runtime();
  const engine::Point at{food_->x, food_->y};
  auto line = rt.display().newLine(view_, at.x, at.y, event.x, event.y);
  line->alpha = 0.2;
  line->strokeWidth = rt.device().modelName == "iPad" || w_ == 960 ? 5 : 0.03 * h_;
  line->name = "myLine";
  myLine_ = line;
  auto circle = rt.display().newCircle(view_, at.x, at.y, std::hypot(event.x - at.x, event.y - at.y));
  circle->alpha = 0.25;
  circle->name = "myCirc";
  myCirc_ = circle;
}

void Level2Multi::removeAim() {
  myLine_.remove();
  myCirc_.remove();
}

void Level2Multi::launch(const engine::TouchEvent& event) {
  auto& rt = engine::runtime();
  solidifyPieces();
  rt.input().releaseFocus(event.id);
  aimTouch_.reset();
  if (auto* ring = targetRing_.get()) {
    engine::cancelTweens(ring);
    tween(targetRing_, {{engine::Prop::Alpha, 0.0}, {engine::Prop::XScale, 1.0}, {engine::Prop::YScale, 1.0}},
          over(100, [this] {
            engine::core().frames.remove(startRotation_);
            startRotation_ = {};
          }));
  }
  removeAim();
  play(shotSound_);
  auto* food = food_.get();
  const double f = launchFactor() * kFuerza;
  rt.physics().applyForce(food, (food->x - event.x) * f, (food->y - event.y) * f, food->x, food->y);
  canShoot_ = 0;
  bounceCount_ = 0;
  bounceReset_ = 0;
  rt.physics().setGravity(0, kGravityFactor * h_);
  if (trailSwitch_ == 1)
    trailGroup2_.remove();
  else
    trailGroup_.remove();
  dropTrailDot();
  engine::core().timers.cancel(trailTimer_);
  trailTimer_ = every(100, 0, [this](int) { maketrail(); });
}

void Level2Multi::solidifyPieces() {
  auto& physics = engine::runtime().physics();
  const auto filter = shell::game().wallCollisionFilter;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    auto piece = pieces_[i].lock();
    if (!piece || !outsideTray(*piece) || physics.hasBody(piece.get())) continue;
    engine::BodyOptions body{.type = engine::BodyType::Kinematic, .density = 1, .friction = 0.3, .bounce = 1,
                             .filter = filter};
    if (i == Triangle) body.shape.assign(kTriangleOutline.begin(), kTriangleOutline.end());
    physics.addBody(piece, body);
  }
}

// The order matters: a width of 960 is tested before the model name, so an iPhone of that width
// gets 0.0136 and not 0.0065.
double Level2Multi::launchFactor() const {
  const device::Profile& p = device::profile();
  if (p.is_iPad) return 0.015625 * h_;
  if (w_ == 960) return 0.0136 * h_;
  if (engine::runtime().device().modelName == "iPhone") return 0.0065 * h_;
  return 0.0136 * h_;
}

void Level2Multi::newTrailGroup(engine::Handle<engine::Group>& group) {
  group.remove();
  auto fresh = engine::runtime().display().newGroup(view_);
  // Told apart by address, so the argument must be one of the two members and not a copy.
  fresh->name = &group == &trailGroup_ ? "trailGroup" : "trailGroup2";
  group = fresh;
}

void Level2Multi::dropTrailDot() {
  auto* group = (trailSwitch_ == 1 ? trailGroup_ : trailGroup2_).get();
  auto* food = food_.get();
  if (!group || !food) return;
  auto dot = engine::runtime().display().newCircle(group, food->x, food->y, 0.008 * h_);
  dot->name = "trail";
}

void Level2Multi::maketrail() {
  auto* food = food_.get();
  if (!food) return;
  if (shell::offFrame(food->x, food->y, w_, h_, kOffFrameMargin) && resetting_ == 0) {
    loseLife(shell::game().lives >= 0);
    return;
  }
  dropTrailDot();
}

void Level2Multi::onCollision(const engine::Contact& contact) {
  if (contact.phase == engine::ContactPhase::Began) {
    if (names(contact, "finish")) {
      auto& g = shell::game();
      engine::core().timers.cancel(countUpTimer_);
      engine::core().timers.cancel(trailTimer_);
      g.karmaPoints += creditsFor(g.thisTime.value_or(0), bounceCount_);
      // Methods that look the food up find null from here on and leave off while the next scene
      // fades in.
      food_.remove();
      handOff("win");
    } else if (names(contact, "bounce-wall") || names(contact, "pieza-movil")) {
      play(bounceSound_);
      bounceCount_ += 1;
      // Bounce number kBounceLimit + 1 costs the life; bounceReset_ keeps later bounces of the
      // same shot from costing another.
      if (bounceCount_ > kBounceLimit && bounceReset_ == 0 && resetting_ == 0) {
        bounceReset_ = 1;
        loseLife();
      }
    }
  } else if (names(contact, "wall") && resetting_ == 0) {
    loseLife();
  }
}

void Level2Multi::loseLife(bool takeLife) {
  if (takeLife) shell::game().lives -= 1;
  resetting_ = 1;
  engine::core().timers.cancel(deathTimer_);
  deathTimer_ = after(100, [this] { onDeath(); });
}

bool Level2Multi::tapToReset(const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Ended) return false;
  play(tapSound_);
  auto* food = food_.get();
  // A tap can end the try sooner than maketrail does: 0.05 of the width outside is enough, against
  // 0.1 there, and onDeath runs without delay.
  if (food && (food->x < -0.05 * w_ || food->x > 1.05 * w_) && resetting_ == 0) {
    resetting_ = 1;
    engine::core().timers.cancel(deathTimer_);
    shell::game().lives -= 1;
    onDeath();
  }
  return false;
}

// The caller has already taken the life. With none left this goes to "lose"; otherwise the food is
// stopped and put back without gravity, the trail group is switched and shooting is allowed again.
void Level2Multi::onDeath() {
  engine::core().timers.cancel(countUpTimer_);
  if (shell::game().lives <= 0) {
    handOff("lose");
    return;
  }
  play(awwSound_);
  levelText_.remove();
  showLivesText();
  engine::runtime().physics().setGravity(0, 0);
  restFood();
  engine::core().timers.cancel(trailTimer_);
  if (trailSwitch_ == 1) {
    newTrailGroup(trailGroup2_);
    trailSwitch_ = 2;
  } else {
    newTrailGroup(trailGroup_);
    trailSwitch_ = 1;
  }
  canShoot_ = 1;
  if (auto* food = food_.get()) {
    food->x = foodStartX_;
    food->y = foodStartY_;
  }
}

void Level2Multi::showLivesText() {
  const int lives = shell::game().lives;
  const double size = 0.0425 * h_;
  livesText_.remove();
  auto text = engine::runtime().display().newText(view_, std::to_string(lives) + (lives == 1 ? " life left" : " lives left"),
                                                   0.8 * w_, 0.025 * h_, shell::game().fontName, size);
  text->alpha = 0.25;
  text->name = "livesText";
  livesText_ = text;
  const double grown = 0.05 * h_ / size, last = 0.056 * h_ / size;
  tween(livesText_, {{engine::Prop::XScale, grown}, {engine::Prop::YScale, grown}, {engine::Prop::Alpha, 0.8}},
        over(1500, [this, last] {
          tween(livesText_, {{engine::Prop::XScale, last}, {engine::Prop::YScale, last}, {engine::Prop::Alpha, 0.0}},
                over(250, [this] {
                  livesText_.remove();
                  // Comes 1750 ms after the text appeared, although canShoot_ allowed the next
                  // shot from the start of that time.
                  resetting_ = 0;
                  // A shot made meanwhile that has already left the screen downwards costs its life now.
                  if (auto* food = food_.get(); food && food->y > h_) loseLife();
                }));
        }));
}

bool Level2Multi::multitouchGesture(const multitouch::GestureEvent& event) {
  // Sizes go by where the piece lay before this event, so one dragged over the tray's edge changes
  // at its next event.
  sizePieces();
  // Turning and moving with the fingers; the tray decides the size.
  const pinch::Locks locks{.angle = false, .scale = true, .place = false};
  switch (event.phase) {
    case multitouch::GesturePhase::Began:
      // The call without touches, which also closes a gesture below, goes before the one that
      // opens the new gesture.
      pinch::gesture(*event.piece, {}, locks);
      pinch::gesture(*event.piece, event.touches, locks);
      break;
    case multitouch::GesturePhase::Moved: pinch::gesture(*event.piece, event.touches, locks); break;
    default: pinch::gesture(*event.piece, {}, locks); break;
  }
  return true;
}

// Changes a piece only if it has exactly one of its two table sizes. A 30 by 30 square at x = 130
// becomes 60 by 60, and 30 by 30 again when back at x = 100, y = 40.
void Level2Multi::sizePieces() {
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    auto* piece = pieces_[i].get();
    if (!piece) continue;
    const PieceLook& look = kPieces[i];
    const bool small = piece->width() == look.smallWidth && piece->height() == look.smallHeight;
    const bool large = piece->width() == look.largeWidth && piece->height() == look.largeHeight;
    if (outsideTray(*piece) && small)
      piece->setSize(look.largeWidth, look.largeHeight);
    else if (inTray(*piece) && large)
      piece->setSize(look.smallWidth, look.smallHeight);
  }
}

// The first result counts. Requests queue up, so without the flag a death timer still pending
// after a win could send the game on to "lose".
void Level2Multi::handOff(const std::string& scene) {
  if (handingOff_) return;
  handingOff_ = true;
  engine::runtime().scenes().gotoScene(scene, {engine::Effect::Fade, 400, {}, false});
}

// Undoes attachHandlers and stops the timers and the ring's spin, whose callbacks would otherwise
// go on acting on the level while it is being left.
void Level2Multi::clean() {
  auto& core = engine::core();
  core.timers.cancel(trailTimer_);
  core.timers.cancel(countUpTimer_);
  core.timers.cancel(deathTimer_);
  levelText_.remove();
  livesText_.remove();
  core.frames.remove(startRotation_);
  startRotation_ = {};
  if (auto* b = background_.get()) b->touch = nullptr;
  toggles_->detach();
  if (auto* f = food_.get()) f->touch = nullptr;
  if (auto* box = foodTouchBox_.get()) box->touch = nullptr;
  engine::runtime().physics().removeCollisionListener(collisionListener_);
  for (const auto& piece : pieces_)
    if (auto* p = piece.get()) multitouch::removeGestureListener(*p);
}

// Done at Will because Did may never come: the next scene can remove this one as soon as it is
// shown, as show does here with its own predecessor.
void Level2Multi::hide(engine::Phase phase) {
  if (phase != engine::Phase::Will) return;
  clean();
  trailGroup_.remove();
  trailGroup2_.remove();
}

// At shutdown the manager calls this without a hide before it. Some handles may already be empty,
// as food_ is after a win.
void Level2Multi::destroy() {
  auto& rt = engine::runtime();
  removeAim();
  for (auto& piece : pieces_) piece.remove();
  background_.remove();
  finishCircle_.remove();
  piecesArea_.remove();
  targetRing_.remove();
  floorSensor_.remove();
  hangingPillar_.remove();
  foodTouchBox_.remove();
  food_.remove();
  tapSound_ = bounceSound_ = stretchSound_ = shotSound_ = awwSound_ = nullptr;
  rt.input().setMultitouch(false);
  // The outlines were this level's own way of drawing.
  rt.physics().setDrawMode(engine::PhysicsDrawMode::Normal);
}

}  // namespace legacy
