#include "mechanics/hidden_morp.hpp"

#include "engine/platform/runtime.hpp"
#include "shell/sfx.hpp"

namespace mechanics {

HiddenMorp::HiddenMorp(play::LevelScene& level, FindButton button) : level_(level), button_(std::move(button)) {}

void HiddenMorp::made(play::Piece piece, engine::Group& view) {
  if (piece == play::Piece::Creature) {
    morp_ = level_.creatureHandle();
    if (auto* morp = morp_.get()) morp->alpha = 0;
  }
  if (piece == play::Piece::Controls) makeButton(view);
}

void HiddenMorp::makeButton(engine::Group& view) {
  const engine::Point centre = button_.place(level_.frame());
  buttons::ButtonOptions o;
  o.defaultFile = "find.png";
  o.over = "find_on.png";
  o.width = 50;
  o.height = 55;
  o.x = centre.x;
  o.y = centre.y;
  std::weak_ptr<int> alive = alive_;
  // Neither callback consumes the touch: nothing beneath the button listens for one.
  o.onPress = [this, alive](const engine::TouchEvent&) {
    if (!alive.expired()) press();
    return false;
  };
  o.onRelease = [this, alive](const engine::TouchEvent&) {
    if (!alive.expired()) release();
    return false;
  };
  auto button = buttons::newButton(o);
  view.insert(button);
  button->name = "switchButton";
  switchButton = button;
}

void HiddenMorp::remove() { switchButton.remove(); }

bool HiddenMorp::isHeld() const {
  const auto* button = switchButton.get();
  return button && button->isFocus;
}

void HiddenMorp::press() {
  if (stopped_) return;
  auto& audio = engine::runtime().audio();
  // A paused loop, or an effect that found channels 2 to 5 busy, goes on from where it stood.
  if (audio.isChannelActive(kLoopChannel)) {
    audio.resume(kLoopChannel);
  } else {
    engine::PlayOptions loop;
    loop.channel = kLoopChannel;
    loop.loops = -1;
    sfx::play(sfx::effects().ufo, loop);
  }
  show();
}

void HiddenMorp::release() {
  if (stopped_) return;
  // Paused rather than stopped, so that the next press can resume the loop instead of starting it
  // afresh.
  engine::runtime().audio().pause(kLoopChannel);
  if (auto* morp = morp_.get()) morp->alpha = 0;
}

void HiddenMorp::contact(const engine::Contact&) { show(); }

void HiddenMorp::show() {
  if (auto* morp = morp_.get()) morp->alpha = 1;
}

void HiddenMorp::lostLife() {
  auto* morp = morp_.get();
  if (!morp || morp->alpha != 1) return;
  if (button_.deathFadeMs <= 0) {
    morp->alpha = 0;
    return;
  }
  engine::TweenOptions fade;
  fade.timeMs = button_.deathFadeMs;
  level_.tween(morp_, {{engine::Prop::Alpha, 0.0}}, fade);
}

void HiddenMorp::resumed() {
  if (!stopped_ && !isHeld()) engine::runtime().audio().pause(kLoopChannel);
}

void HiddenMorp::clean() {
  if (stopped_) return;
  stopped_ = true;
  engine::runtime().audio().stop(kLoopChannel);
}

}  // namespace mechanics
