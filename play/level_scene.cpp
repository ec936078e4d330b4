#include "play/level_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/runtime.hpp"
#include "play/walls.hpp"
#include "sheets/sequences.hpp"
#include "shell/common_libs.hpp"
#include "shell/device.hpp"
#include "shell/functions.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"

namespace play {
namespace {

engine::SceneOptions fade(double ms) { return {engine::Effect::Fade, ms, {}, false}; }

// The press of a level's control consumes its touch.
buttons::TouchCallback consuming(std::function<void()> press) {
  return [press = std::move(press)](const engine::TouchEvent&) {
    press();
    return true;
  };
}

}  // namespace

LevelScene::LevelScene(LevelParams params) : params_(std::move(params)) {
  auto& rt = engine::runtime();
  rt.native().hideStatusBar();
  rt.physics().setRunning(true);
  frame_.uiScale = interfaceScale(device::profile().isTablet);
}

void LevelScene::create(engine::Group& view, const engine::ValueMap&) {
  auto& rt = engine::runtime();
  if (multitouch()) rt.input().setMultitouch(true);
  frame_ = layoutFrame(rt.screen(), frame_.uiScale);
  scenery_.background = makeBackground(view, frame_);
  makeScenery(view, frame_, scenery_, arboldPlace());
  wallPlans_ = params_.walls(frame_);
  for (Piece piece : params_.layout) {
    makePiece(piece, view);
    for (Mechanism* m : mechanisms_) m->made(piece, view);
    made(piece, view);
  }
}

// A level with its own layout must keep Creature and Food ahead of Coins, and Food ahead of
// TargetRing: the coins read the morp's position, and both coins and ring read the food's start,
// which is 0, 0 until makeFood has run.
void LevelScene::makePiece(Piece piece, engine::Group& view) {
  switch (piece) {
    case Piece::Creature: return makeCreature(view);
    case Piece::FloorSensor: return makeFloorSensor(view);
    case Piece::Walls: return makeWalls(view);
    case Piece::Food:
      makeFood(view);
      return makeBonusLabel();
    case Piece::TargetRing: return makeTargetRing(view);
    case Piece::Coins: return makeCoins(view);
    case Piece::Ground: return makeGround(view);
    case Piece::Controls: return makeControls(view);
    case Piece::LevelLabel: return makeLevelLabel(view);
    case Piece::TrailGroups:
      trailGroup = newTrailGroup(&view, "trailGroup");
      trailGroup2 = newTrailGroup(&view, "trailGroup2");
      return;
  }
}

void LevelScene::makeCreature(engine::Group& view) {
  auto creature = newMorp(view, params_.creaturePlace(frame_));
  creature->name = "finish";
  finishCircle = creature;
}

std::shared_ptr<engine::Sprite> LevelScene::newMorp(engine::Group& view, engine::Point place) const {
  auto morp = sheets::newSprite(&view, sheets::imageSheet(sheets::morp2()), sheets::kCreature);
  morp->setSize(0.1 * frame_.h, 0.1 * frame_.h);
  morp->xScale = morp->yScale = frame_.uiScale;
  morp->x = place.x;
  morp->y = place.y;
  return morp;
}

engine::BodyOptions LevelScene::morpBody() const {
  engine::BodyOptions body;
  body.type = params_.creatureBody;
  body.density = 1;
  body.friction = 0.3;
  body.bounce = 0.2;
  body.radius = 0.05 * frame_.contentHeight;
  body.isSensor = true;
  if (sensorsTakeWallFilter()) body.filter = shell::game().wallCollisionFilter;
  return body;
}

void LevelScene::makeFloorSensor(engine::Group& view) {
  // The strip lies 10 units below the frame and is 12 frame widths long, so food that drops well
  // outside the sides can still meet it.
  auto floor = engine::runtime().display().newRect(&view, 0, frame_.h + 10, 12 * frame_.w, 1);
  floor->name = "wall";
  floorSensor = floor;
}

void LevelScene::makeWalls(engine::Group& view) {
  // walls_ keeps the order of wallPlans_, so one index means the same wall in both; addWallBodies
  // and wall() depend on that.
  for (const Wall& plan : wallPlans_) walls_.push_back(makeWall(view, plan));
}

void LevelScene::makeFood(engine::Group& view) {
  // The bonus roll picks the food's look and sound for the whole visit.
  attempt_._ale = shell::random::between(1, 10);
  const bool ice = attempt_._ale == 7;
  sheetInfo2 = ice ? &sheets::comidahielo() : &sheets::foodhot();
  comida = ice ? sfx::effects().cookieIce : sfx::effects().cookie;
  myImageSheet2 = sheets::imageSheet(*sheetInfo2);
  auto sprite = sheets::newSprite(&view, myImageSheet2, {sheets::kFood});
  sprite->setSize(0.1 * frame_.h, 0.1 * frame_.h);
  sprite->xScale = sprite->yScale = frame_.uiScale;
  const engine::Point start = params_.foodStart(frame_);
  // The start is stored as well as applied, because the ring, the coins, the bonus label and
  // initVars all place things by it.
  sprite->x = foodStartX = start.x;
  sprite->y = foodStartY = start.y;
  // The food stays invisible until onStart fades it in.
  sprite->alpha = 0;
  sprite->name = "player";
  food = sprite;
}

void LevelScene::makeBonusLabel() {
  // Without a seven there is no label at all, so bonusLabel stays empty and fadeBonusLabel has to
  // test for it.
  if (attempt_._ale != 7) return;
  auto label = engine::runtime().display().newImage(nullptr, "bonus.png", 250, 64);
  label->alpha = 0;
  label->xScale = label->yScale = frame_.uiScale;
  label->anchorX = params_.bonusLabelAnchor.x;
  label->anchorY = params_.bonusLabelAnchor.y;
  const engine::Point place = params_.bonusLabelPlace(frame_, {foodStartX, foodStartY});
  label->x = place.x;
  label->y = place.y;
  label->name = "bonusLabel";
  bonusLabel = label;
}

void LevelScene::makeTargetRing(engine::Group& view) {
  auto ring = engine::runtime().display().newImage(&view, "target.png", 0.25 * frame_.h, 0.25 * frame_.h);
  ring->alpha = 0;
  // For example, an older-variant level on an iPhone with a content width of 1136 gets the fixed
  // scale 0.45, while a width of 960 keeps the interface scale.
  const bool smallIphoneRing =
      params_.variant == Variant::Older && device::profile().is_iPhone && frame_.contentWidth != 960;
  ring->xScale = ring->yScale = smallIphoneRing ? 0.45 : frame_.uiScale;
  ring->x = foodStartX;
  ring->y = foodStartY;
  ring->name = "targetRing";
  targetRing = ring;
}

void LevelScene::makeCoins(engine::Group& view) {
  const engine::Point creature{finishCircle->x, finishCircle->y};
  const std::array<engine::Point, 3> places =
      params_.coinPlaces(Placement{frame_, {foodStartX, foodStartY}, creature, wallPlans_});
  auto sheet = sheets::imageSheet(sheets::coin());
  // The order decides only which coin is drawn first. With {1, 3, 2}, coin3 is made before coin2,
  // yet number - 1 still gives each its own place and its own slot in coins_. The numbers must
  // therefore stay within 1 to 3.
  for (int number : params_.coinOrder) {
    auto coin = sheets::newSprite(&view, sheet, {sheets::kCoin});
    coin->xScale = coin->yScale = frame_.uiScale;
    coin->x = places[number - 1].x;
    coin->y = places[number - 1].y;
    coin->name = "coin" + std::to_string(number);
    coins_[number - 1] = coin;
  }
}

void LevelScene::makeGround(engine::Group& view) {
  const engine::Point size = frameImageSize(frame_);
  auto image = engine::runtime().display().newImage(&view, "ground1.png", size.x, size.y);
  image->anchorY = 1;
  image->x = frame_.w / 2;
  image->y = frame_.h - groundYDifShare() * frame_._yDif + params_.groundOffsetY;
  image->name = "ground";
  ground = image;
}

void LevelScene::makeControls(engine::Group& view) {
  auto& display = engine::runtime().display();
  const double s = frame_.uiScale;
  const engine::Point pausePlace = pauseButtonPlace();
  auto pause = buttons::newImageButton(view, "pause", 50, 50, pausePlace.x, pausePlace.y, s,
                                       consuming([this] { pauseButtonPress(); }));
  pause->name = "pauseButton";
  pauseButton = pause;

  auto menu = buttons::newImageButton(view, "menu", 50, 50, pausePlace.x + 50 * s, 0.96 * frame_.h - frame_._yDif, s,
                                      consuming([this] { menuButtonPress(); }));
  menu->name = "menuButton";
  menuButton = menu;

  auto counter = display.newImage(&view, "lives_counter.png", 145, 42);
  counter->anchorX = 0;
  counter->anchorY = 1;
  counter->x = 10;
  counter->y = frame_.h - frame_._yDif;
  counter->xScale = counter->yScale = s;
  counter->name = "livesCounter";
  livesCounter = counter;
}

void LevelScene::makeLevelLabel(engine::Group& view) {
  const double s = frame_.uiScale;
  const engine::Point pausePlace = pauseButtonPlace();
  auto label = engine::runtime().display().newImage(&view, "levels/level" + std::to_string(params_.number) + ".png", 155, 42);
  label->anchorX = label->anchorY = 1;
  label->x = pausePlace.x - 50;
  label->y = 0.995 * frame_.h - frame_._yDif;
  label->xScale = label->yScale = s;
  label->name = "levelLabel";
  levelLabel = label;
}

void LevelScene::show(engine::Phase phase, const engine::ValueMap&) {
  if (phase == engine::Phase::Did) {
    onScreen_ = true;
    for (auto* text : {livesText.get(), livesTextShadow.get()})
      if (text) text->isVisible = true;
    shown();
    return;
  }
  food->touch = [this](const engine::TouchEvent& e) { return cueShot(e); };
  addCollisionListener();
  moversHandler = onEnterFrame([this] {
    for (Mechanism* m : mechanisms_) m->eachFrame();
    eachFrame();
  });
  addBodies();
  initVars();
  engine::runtime().scenes().removePreviousScene();
  flipTrailGroups(&view());
}

// The group not drawn into is made anew and becomes the one that gets the next attempt's dots.
void LevelScene::flipTrailGroups(engine::Group* parent) {
  // The group that holds the last attempt's dots is left alone, so that trail stays visible while
  // the next one is drawn.
  if (attempt_.TrailSwitch == 1) {
    trailGroup2.remove();
    trailGroup2 = newTrailGroup(parent, "trailGroup2");
    attempt_.TrailSwitch = 2;
  } else {
    trailGroup.remove();
    trailGroup = newTrailGroup(parent, "trailGroup");
    attempt_.TrailSwitch = 1;
  }
}

std::shared_ptr<engine::Group> LevelScene::newTrailGroup(engine::Group* parent, const std::string& groupName) {
  auto group = engine::runtime().display().newGroup(parent);
  group->name = groupName;
  return group;
}

void LevelScene::addCollisionListener() {
  collisionListener =
      engine::runtime().physics().addCollisionListener([this](const engine::Contact& c) { onCollision(c); }, owner());
}

void LevelScene::removeCollisionListener() {
  engine::runtime().physics().removeCollisionListener(collisionListener);
  // Both clean and destroy come through here; clearing the id means the second call no longer
  // carries the old listener.
  collisionListener = {};
}

void LevelScene::addBodies() {
  auto& physics = engine::runtime().physics();
  const shell::GameState& g = shell::game();
  const double contentHeight = frame_.contentHeight;
  for (std::size_t i = 0; i < coins_.size(); ++i) {
    engine::BodyOptions o;
    o.type = coinBody(static_cast<int>(i) + 1);
    o.density = o.friction = o.bounce = 0;
    o.radius = 0.03 * contentHeight;
    o.isSensor = true;
    o.filter = g.coinCollisionFilter;
    physics.addBody(coins_[i].lock(), o);
  }
  physics.addBody(finishCircle.lock(), morpBody());
  for (const ExtraCreature& extra : extraCreatures_) physics.addBody(extra.sprite.lock(), extra.body);

  engine::BodyOptions floor;
  floor.type = engine::BodyType::Static;
  floor.density = 1;
  floor.friction = 0.3;
  floor.bounce = 0;
  floor.isSensor = true;
  if (sensorsTakeWallFilter()) floor.filter = g.wallCollisionFilter;
  physics.addBody(floorSensor.lock(), floor);

  addWallBodies();

  engine::BodyOptions player;
  player.type = engine::BodyType::Dynamic;
  player.density = 1;
  player.friction = 0.2;
  player.bounce = 0.8;
  player.radius = 0.03 * contentHeight;
  player.filter = g.playerCollisionFilter;
  player.isBullet = params_.bulletFood;
  physics.addBody(food.lock(), player);
}

void LevelScene::addWallBodies() {
  std::vector<bool> added(walls_.size(), false);
  auto add = [&](std::size_t i) {
    if (added[i]) return;
    addWallBody(walls_[i].lock(), wallPlans_[i]);
    added[i] = true;
  };
  for (const std::string& wallName : params_.wallBodyOrder) {
    const auto it = std::find_if(wallPlans_.begin(), wallPlans_.end(), [&](const Wall& w) { return w.name == wallName; });
    if (it == wallPlans_.end()) {
      engine::logError(noWall(wallName) + " to add a body to");
      continue;
    }
    add(static_cast<std::size_t>(it - wallPlans_.begin()));
  }
  // Whatever the order leaves out still gets its body.
  for (std::size_t i = 0; i < walls_.size(); ++i) add(i);
}

void LevelScene::addCreature(const engine::Handle<engine::Sprite>& creature, const engine::BodyOptions& body) {
  extraCreatures_.push_back({creature, body});
}

void LevelScene::makeLivesText() {
  const shell::GameState& g = shell::game();
  const double s = frame_.uiScale;
  const double x = 10 + 145.0 / 2 + 10;
  const double y = frame_.h - frame_._yDif - 42 * 0.55 * s;
  const functions::ShadowedText t = functions::createTextWithShadow(g.lives, x, y, g.fontName, 20 * s, 1);
  for (const auto& text : {t.text, t.shadow}) {
    if (auto* p = text.get()) {
      // Above the view, it would show over the black of the transition before the level does.
      p->isVisible = onScreen_;
      const engine::Point anchor = livesTextAnchor();
      p->anchorX = anchor.x;
      p->anchorY = anchor.y;
    }
  }
  if (auto* p = t.text.get()) {
    p->color = {0, 0, 0, 1};
    p->name = "livesText";
  }
  if (auto* p = t.shadow.get()) p->name = "livesTextShadow";
  livesText = t.text;
  livesTextShadow = t.shadow;
}

void LevelScene::initVars() {
  newVisit();
  shell::GameState& g = shell::game();
  g.thisLevel = params_.number;
  makeLivesText();
  g.thisTime = 0;
  attempt_.bounceCount = 0;
  attempt_._stars = 0;
  if (params_.variant == Variant::Older) {
    startClock();
    attempt_.TrailSwitch = 1;
  }
  attempt_.canShoot = 1;
  attempt_.bounceReset = 0;
  attempt_.resetting = 0;
  food->x = foodStartX;
  food->y = foodStartY;
  onStart();
  auto& physics = engine::runtime().physics();
  physics.setGravity(0, 0);
  physics.setLinearVelocity(food.get(), 0, 0);
  for (Mechanism* m : mechanisms_) m->start();
  start();
}

void LevelScene::onStart() {
  tween(food, {{engine::Prop::Alpha, 1.0}}, over(1000));
  if (params_.variant == Variant::Older) {
    sfx::playEffect(comida);
  } else {
    tween(finishCircle, {{engine::Prop::Alpha, 1.0}}, over(1000));
    // The clock itself first ticks 1000 ms after it starts, so the newer variant's first second is
    // counted 2000 ms after onStart.
    pendingCountUp = after(1000, [this] { startCountUp(); });
    riseWall();
    playGrowThenFoodSound();
  }
  levelStart();
  fadeBonusLabel();
}

void LevelScene::playGrowThenFoodSound() {
  std::weak_ptr<int> alive = alive_;
  sfx::playEffect(sfx::effects().growSound, [this, alive](int, bool completed) {
    // The order of the tests matters: alive is checked before cleaned_, because cleaned_ is a
    // member and can't be read once the scene is gone. A sound cut short doesn't lead on to the
    // food's sound.
    if (completed && !alive.expired() && !cleaned_) sfx::playEffect(comida);
  });
}

// A label made by the roll of create shows only if the latest roll is a seven too.
void LevelScene::fadeBonusLabel() {
  if (!bonusLabel || attempt_._ale != 7) return;
  // Fades in for 2500 ms, then out for 1500 ms, and is removed after 4000 ms in all.
  tween(bonusLabel, {{engine::Prop::Alpha, 1.0}}, over(2500, [this] {
          tween(bonusLabel, {{engine::Prop::Alpha, 0.0}}, over(1500, [this] { bonusLabel.remove(); }));
        }));
}

// An unset time counts as 0, so the first tick makes it 1.
void LevelScene::countUpTick() { shell::game().thisTime = shell::game().thisTime.value_or(0) + 1; }

void LevelScene::startCountUp() { startClock(); }

// At most one clock: whatever starts one first stops the one that runs.
void LevelScene::startClock() {
  cancelClock();
  countUpTimer = every(1000, 0, [this](int) { countUpTick(); });
}

void LevelScene::cancelClock() {
  engine::core().timers.cancel(countUpTimer);
  countUpTimer = {};
}

void LevelScene::pauseButtonPress() {
  engine::core().timers.pause(countUpTimer);
  // Pausing uses alpha and the entry transition uses isVisible, so neither undoes the other's
  // hiding.
  for (auto* text : {livesText.get(), livesTextShadow.get()})
    if (text) text->alpha = 0;
  engine::runtime().scenes().showOverlay("paused", {engine::Effect::Fade, 500, {}, true});
}

void LevelScene::resumeGame(const std::string& action) {
  for (Mechanism* m : mechanisms_) m->resumed();
  // An overlay closed on the way out of the level, or after it, must not send it anywhere.
  if (isLeaving()) return;
  if (action == "menu") {
    saveAndGoToMenu();
    return;
  }
  for (auto* text : {livesText.get(), livesTextShadow.get()})
    if (text) text->alpha = 1;
  engine::core().timers.resume(countUpTimer);
}

void LevelScene::saveAndGoToMenu() {
  // Checked before anything is stored, so a second press during the fade doesn't save again.
  if (isLeaving()) return;
  cancelClock();
  shell::GameState& g = shell::game();
  // Falls back to the level's own number if thisLevel is unset.
  const int level = g.thisLevel.value_or(params_.number);
  valueStore::storeValue("resumeLVL.data", level);
  g.resumeLVL = level;
  handOff("menu");
}

void LevelScene::menuButtonPress() {
  sfx::playEffect(sfx::effects().tapSound);
  saveAndGoToMenu();
}

// handingOff_ covers the time from the level's own request for a new scene, cleaned_ the time
// after clean, and the scene manager's answer covers departures started elsewhere.
bool LevelScene::isLeaving() const {
  return cleaned_ || handingOff_ || engine::runtime().scenes().isLeaving(this);
}

void LevelScene::handOff(const std::string& scene) {
  if (isLeaving()) return;
  // Set before the scene change, so a later request is refused and the first destination stands.
  handingOff_ = true;
  engine::runtime().scenes().gotoScene(scene, fade(400));
}

engine::TweenOptions LevelScene::over(double ms, std::function<void()> onComplete) {
  engine::TweenOptions o;
  o.timeMs = ms;
  o.onComplete = std::move(onComplete);
  return o;
}

void LevelScene::clean() {
  auto& timers = engine::core().timers;
  timers.cancel(trailTimer);
  livesText.remove();
  livesTextShadow.remove();
  timers.cancel(deathTimer);
  cancelClock();
  timers.cancel(pendingCountUp);
  timers.cancel(borra1Timer);
  timers.cancel(borra2Timer);
  auto& frames = engine::core().frames;
  frames.remove(moversHandler);
  frames.remove(startRotation);
  startRotation = {};
  removeCollisionListener();
  cleaned_ = true;
  for (Mechanism* m : mechanisms_) m->clean();
}

void LevelScene::hide(engine::Phase phase) {
  // The clean-up runs once, as the transition begins, not again when it ends.
  if (phase != engine::Phase::Will) return;
  clean();
  trailGroup.remove();
  trailGroup2.remove();
}

void LevelScene::destroy() {
  livesText.remove();
  livesTextShadow.remove();
  scenery_.background.remove();
  common_libs::removeVolumeDisplay();
  for (auto& coin : coins_) coin.remove();
  engine::core().tweens.cancelOwner(owner());
  finishCircle.remove();
  pauseButton.remove();
  menuButton.remove();
  livesCounter.remove();
  levelLabel.remove();
  floorSensor.remove();
  for (auto& w : walls_) w.remove();
  food.remove();
  targetRing.remove();
  trailGroup.remove();
  trailGroup2.remove();
  bonusLabel.remove();
  ground.remove();
  scenery_.remove();
  myLine.remove();
  myCirc.remove();
  // A level destroyed without being hidden (the end of the run) must not hear contacts any more.
  removeCollisionListener();
  for (Mechanism* m : mechanisms_) m->remove();
  remove();
}

engine::Point LevelScene::arboldPlace() const {
  const Frame& f = frame_;
  return {0.72 * f.w + f.screenLeft - f._xDif / 2, 0.625 * f.h + f.screenTop};
}

engine::Point LevelScene::pauseButtonPlace() const {
  const Frame& f = frame_;
  return {f.w - 100 - f._xDif * f.uiScale, 0.96 * f.h - f._yDif};
}

engine::Handle<engine::Rect> LevelScene::wall(const std::string& wallName) const {
  for (std::size_t i = 0; i < wallPlans_.size() && i < walls_.size(); ++i)
    if (wallPlans_[i].name == wallName) return walls_[i];
  // A slip in the level's own code: whatever asked goes on with nothing, but not unheard.
  engine::logError(noWall(wallName));
  return {};
}

std::string LevelScene::noWall(const std::string& wallName) const {
  return "level " + std::to_string(params_.number) + " has no wall \"" + wallName + "\"";
}

double LevelScene::distanceBetween(engine::Point a, engine::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace play
