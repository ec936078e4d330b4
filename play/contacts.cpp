// How an attempt ends: coins, bounces, the floor, the creature, and the set-up after a lost life.
#include <algorithm>

#include "engine/platform/runtime.hpp"
#include "play/level_scene.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/sfx.hpp"
#include "shell/value_store.hpp"

namespace play {

long long creditsFor(int stars, int ale) {
  static constexpr long long kByStars[] = {0, 1000, 2000, 5000};
  const long long credits = kByStars[std::clamp(stars, 0, 3)];
  return ale == 7 ? 2 * credits : credits;
}

bool LevelScene::names(const engine::Contact& contact, const std::string& myName) {
  const auto* a = contact.object1.get();
  const auto* b = contact.object2.get();
  return (a && a->name == myName) || (b && b->name == myName);
}

void LevelScene::onCollision(const engine::Contact& contact) {
  for (Mechanism* m : mechanisms_) m->contact(contact);
  this->contact(contact);
  if (contact.phase == engine::ContactPhase::Began) {
    creatureRule(contact);
    coinRule(contact);
    countedWallRule(contact);
  } else if (contact.phase == engine::ContactPhase::Ended) {
    floorRule(contact);
  }
}

void LevelScene::creatureRule(const engine::Contact& contact) {
  if (names(contact, "finish")) finishRule(finishCircle.get());
}

void LevelScene::finishRule(engine::Sprite* creature) {
  // A level on its way out (its menu button pressed in this frame) takes neither a win nor a life.
  if (isLeaving()) return;
  // A life lost within the last 100 ms, before its onDeath: the win prevails and that life is given back.
  giveBackPendingLife();
  cancelClock();
  shell::GameState& g = shell::game();
  g.starsWin = attempt_._stars;
  g.karmaPoints += creditsFor(attempt_._stars, attempt_._ale);
  engine::core().timers.cancel(trailTimer);
  if (creature) {
    creature->setSequence("A2");
    creature->play();
  }
  sfx::playEffect(sfx::effects().eat);
  food.remove();
  borra1Timer = after(1000, [this] { borra1(); });
}

void LevelScene::giveBackPendingLife() {
  auto& timers = engine::core().timers;
  if (!timers.isPending(deathTimer)) return;
  timers.cancel(deathTimer);
  deathTimer = {};
  if (pendingDeathTookLife_) {
    shell::GameState& g = shell::game();
    g.lives += 1;
    valueStore::storeValue("lives.data", g.lives);
  }
  attempt_.resetting = 0;
}

void LevelScene::coinRule(const engine::Contact& contact) {
  for (auto& coin : coins_) {
    auto* c = coin.get();
    if (!c || !names(contact, c->name)) continue;
    c->alpha = 0;
    attempt_._stars = std::min(3, attempt_._stars + 1);
    sfx::playEffect(sfx::effects().coinSound);
    return;
  }
}

void LevelScene::countedWallRule(const engine::Contact& contact) {
  if (!isCountedWall(contact)) return;
  sfx::playEffect(sfx::effects().bounceSound);
  attempt_.bounceCount += 1;
  if (attempt_.bounceCount > params_.bounceLimit && attempt_.bounceReset == 0 && attempt_.resetting == 0) {
    attempt_.bounceReset = 1;
    loseLife();
  }
}

// Only a food in flight falls: the put-back after a death also ends a contact with the floor line when the
// food left the frame across it, and that must not cost a second life.
void LevelScene::floorRule(const engine::Contact& contact) {
  if (names(contact, "wall") && attempt_.resetting == 0 && attempt_.canShoot == 0) loseLife();
}

void LevelScene::loseLife(bool takeLife) {
  if (isLeaving()) return;
  if (takeLife) {
    shell::GameState& g = shell::game();
    g.lives -= 1;
    valueStore::storeValue("lives.data", g.lives);
  }
  pendingDeathTookLife_ = takeLife;
  attempt_.resetting = 1;
  deathTimer = after(100, [this] { onDeath(); });
}

void LevelScene::onDeath() {
  deathTimer = {};
  cancelClock();
  myLine.remove();
  shell::GameState& g = shell::game();
  if (g.lives <= 0) {
    handOff("lose");
    return;
  }
  removeCollisionListener();
  rollBonus();
  attemptSound();
  for (auto* text : {livesText.get(), livesTextShadow.get()})
    if (text) text->setText(std::to_string(g.lives));
  attempt_.resetting = 0;
  g.thisTime = 0;
  startClock();
  attempt_.bounceReset = 0;
  auto& physics = engine::runtime().physics();
  physics.setGravity(0, 0);
  physics.setLinearVelocity(food.get(), 0, 0);
  engine::core().timers.cancel(trailTimer);
  // The failed trail stays until the next release; the next attempt draws above the whole scene.
  flipTrailGroups(nullptr);
  attempt_.canShoot = 1;
  for (auto& coin : coins_)
    if (auto* c = coin.get()) c->alpha = 1;
  attempt_._stars = 0;
  for (Mechanism* m : mechanisms_) m->lostLife();
  lostLife();
  // A food put back where it touches a wall (level 13's ledge) starts the new attempt's count there; added to
  // a count past the limit it would cost a second life before the player has touched it.
  attempt_.bounceCount = 0;
  food->x = foodStartX;
  food->y = foodStartY;
  addCollisionListener();
  tween(food, {{engine::Prop::Alpha, 1.0}}, over(foodFadeInMs()));
}

void LevelScene::rollBonus() { attempt_._ale = shell::random::between(1, 10); }

void LevelScene::attemptSound() { sfx::playEffect(comida); }

void LevelScene::borra1() {
  if (auto* creature = mealCreature()) {
    creature->setSequence("A3");
    creature->play();
  }
  borra2Timer = after(2000, [this] { borra2(); });
}

void LevelScene::borra2() { handOff("win"); }

}  // namespace play
