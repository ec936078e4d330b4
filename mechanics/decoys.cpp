#include "mechanics/decoys.hpp"

#include "engine/platform/runtime.hpp"
#include "sheets/sequences.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"

namespace mechanics {
namespace {

// Indexed by Decoy, so the order must stay Square, then Tri.
constexpr const char* kNames[] = {"buzzer1", "buzzer2"};

void playSequence(engine::Sprite* sprite, const char* sequence) {
  if (!sprite) return;
  sprite->setSequence(sequence);
  sprite->play();
}

}  // namespace

Decoys::Decoys(play::LevelScene& level, Places places, Hooks hooks)
    : level_(level), places_(std::move(places)), hooks_(std::move(hooks)) {}

void Decoys::made(play::Piece piece, engine::Group& view) {
  if (piece != play::Piece::Creature) return;
  const play::Frame& f = level_.frame();
  const std::array<engine::Point, 2> places = places_(f);
  // The two share one image sheet.
  auto sheet = sheets::imageSheet(sheets::morp1());
  for (int i = 0; i < 2; ++i) {
    auto decoy = sheets::newSprite(&view, sheet, sheets::kCreature);
    decoy->xScale = decoy->yScale = f.uiScale;
    decoy->x = places[i].x;
    decoy->y = places[i].y;
    decoy->name = kNames[i];
    sprites_[i] = decoy;
  }
  for (const auto& decoy : sprites_) level_.addCreature(decoy, body());
}

std::array<engine::Handle<engine::DisplayObject>, 3> Decoys::creatures() const {
  return {level_.creatureHandle(), sprites_[Square], sprites_[Tri]};
}

engine::BodyOptions Decoys::body() {
  engine::BodyOptions o;
  o.type = engine::BodyType::Kinematic;
  o.density = 1;
  o.friction = 0.3;
  o.bounce = 0.2;
  // A sensor reports the contact without deflecting the food, so the flight goes on after a hit.
  o.isSensor = true;
  o.filter = shell::game().wallCollisionFilter;
  return o;
}

void Decoys::contact(const engine::Contact& contact) {
  if (contact.phase != engine::ContactPhase::Began) return;
  // buzzer1, then buzzer2.
  for (Decoy decoy : {Square, Tri})
    if (play::LevelScene::names(contact, kNames[decoy])) hit(decoy);
}

void Decoys::hit(Decoy decoy) {
  engine::Sprite* sprite = sprites_[decoy].get();
  if (!sprite) return;
  if (hooks_.beforeHit) hooks_.beforeHit(*sprite);
  const sfx::Effects& fx = sfx::effects();
  sfx::playEffect(fx.buzzSound);
  playSequence(sprite, "A2");
  sfx::playEffect(fx.eat);
  // The off-frame test goes on: a food that leaves the frame at a side still ends its attempt.
  level_.stopTrailDots();
  schedule(1000, [this, decoy] {
    playSequence(sprites_[decoy].get(), "A3");
    schedule(2000, [this, decoy] {
      engine::Sprite* s = sprites_[decoy].get();
      playSequence(s, "A1");
      if (s && hooks_.idleAgain) hooks_.idleAgain(*s);
    });
  });
}

void Decoys::schedule(double ms, std::function<void()> step) {
  auto& timers = engine::core().timers;
  std::erase_if(pending_, [&](engine::TimerId id) { return !timers.isPending(id); });
  pending_.push_back(level_.after(ms, std::move(step)));
}

void Decoys::clean() {
  for (engine::TimerId id : pending_) engine::core().timers.cancel(id);
  pending_.clear();
}

void Decoys::remove() {
  for (auto& sprite : sprites_) sprite.remove();
}

}  // namespace mechanics
