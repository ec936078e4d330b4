#include "mechanics/swap_cycle.hpp"

#include "play/level_scene.hpp"

namespace mechanics {

void SwapCycle::start() {
  Setting setting = settingAtStart_();
  creatures_ = std::move(setting.creatures);
  spotX_ = setting.spotX;
  waitingX_ = setting.waitingX;
  swapState_ = 1;
  fade(0, 1500);
}

void SwapCycle::fade(int creature, double ms) {
  // Two fades would each swap at their end.
  stopFade();
  engine::TweenOptions o;
  o.timeMs = ms;
  o.onComplete = [this] { swapStep(); };
  finishTrans = scene_.tween(creatures_[creature], {{engine::Prop::Alpha, 0.0}}, std::move(o));
}

void SwapCycle::swapStep() {
  finishTrans = {};
  if (eaten_) return;
  // swapState_ counts from 1, the array from 0. At 3, leaving is 2 and coming is 3 % 3 = 0, so the
  // ring closes and swapState_ becomes 1.
  const int leaving = swapState_ - 1;
  const int coming = swapState_ % 3;
  swapState_ = coming + 1;
  if (auto* c = creatures_[leaving].get()) {
    c->x = waitingX_;
    c->alpha = 1;
  }
  if (auto* c = creatures_[coming].get()) c->x = spotX_;
  fade(coming, 2500);
}

void SwapCycle::freeze(engine::DisplayObject& decoy) {
  stopFade();
  decoy.alpha = 1;
}

void SwapCycle::restart() {
  if (!eaten_) fade(0, 1500);
}

void SwapCycle::contact(const engine::Contact& contact) {
  if (contact.phase != engine::ContactPhase::Began || !play::LevelScene::names(contact, "finish")) return;
  stopFade();
  eaten_ = true;
  if (auto* morp = creatures_[0].get()) morp->alpha = 1;
}

void SwapCycle::stopFade() {
  engine::core().tweens.cancel(finishTrans);
  finishTrans = {};
}

}  // namespace mechanics
