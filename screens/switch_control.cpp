#include "screens/switch_control.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/transition.hpp"
#include "engine/platform/runtime.hpp"
#include "sheets/sequences.hpp"

namespace screens {
namespace {

// The sheet's frames: 1 the strip, 2 the handle, 3 the pressed handle, 4 the frame.
const engine::SheetFrame& frame(int number) { return sheets::onoffSheet().getSheet().frames[number - 1]; }

double frameWidth() { return frame(4).width; }
double frameHeight() { return frame(4).height; }

double handleHalf() { return frame(2).width / 2.0; }

// A drag shorter than this is a tap.
constexpr double kDragSlop = 4;
// The opening of "switch_mask.png": a pill this far inside the frame's edge.
constexpr double kMaskInset = 2;
constexpr double kMaskBand = 2;

std::shared_ptr<engine::Sprite> newFrame(engine::Group& parent, const std::shared_ptr<engine::ImageSheet>& sheet,
                                         std::vector<engine::Sequence> sequences) {
  auto sprite = engine::runtime().display().newSprite(&parent, sheet, std::move(sequences));
  const engine::SheetFrame& f = frame(sprite->frame());
  sprite->setSize(f.width, f.height);
  return sprite;
}

}  // namespace

// A unit clear of the frame's edge at either end.
double OnOffSwitch::handleX(bool on) { return on ? frameWidth() - 1 - handleHalf() : 1 + handleHalf(); }

double OnOffSwitch::handleX() const {
  auto* h = handle_.get();
  return h ? h->x : handleX(isOn_);
}

std::shared_ptr<OnOffSwitch> OnOffSwitch::create(engine::Group& parent, const Options& o) {
  auto s = std::shared_ptr<OnOffSwitch>(new OnOffSwitch());
  parent.insert(s);
  s->name = o.id;
  s->x = o.left;
  s->y = o.top;
  s->onRelease_ = o.onRelease;

  const auto sheet = sheets::imageSheet(sheets::onoffSheet());
  // The engine masks by rectangle: the strip is drawn once per band of the mask's opening, each band as
  // wide as the opening at its height. The frame's outline covers what a band shows beyond the curve.
  const double radius = frameHeight() / 2 - kMaskInset;
  for (double top = kMaskInset; top < frameHeight() - kMaskInset; top += kMaskBand) {
    const double bottom = std::min(top + kMaskBand, frameHeight() - kMaskInset);
    const double nearest = std::clamp(frameHeight() / 2, top, bottom) - frameHeight() / 2;
    const double inset = kMaskInset + radius - std::sqrt(std::max(0.0, radius * radius - nearest * nearest));
    auto band = engine::runtime().display().newGroup(s.get());
    band->clip = Clip{inset, top, frameWidth() - 2 * inset, bottom - top};
    auto strip = newFrame(*band, sheet, {{"strip", 1, 1}});
    strip->anchorX = 0;
    strip->anchorY = 0;
    s->strips_.push_back(strip);
  }
  auto overlay = newFrame(*s, sheet, {{"frame", 4, 1}});
  overlay->anchorX = 0;
  overlay->anchorY = 0;
  auto handle = newFrame(*s, sheet, {{"handle", 2, 1}, {"pressed", 3, 1}});
  handle->y = frameHeight() / 2;
  s->handle_ = handle;

  std::weak_ptr<OnOffSwitch> weak = s;
  s->touch = [weak](const engine::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->handleTouch(e) : true;
  };
  s->setState(o.initialSwitchState, false);
  return s;
}

// The strip runs its whole length while the handle runs from end to end: "ON" shows left of the handle,
// "OFF" right of it, and the strip's middle, where one turns into the other, stays under the handle.
double OnOffSwitch::stripX(double handleCentre) {
  const double onward = (handleCentre - handleX(false)) / (handleX(true) - handleX(false));
  return -(1 - onward) * (frame(1).width - frameWidth());
}

void OnOffSwitch::place(double handleCentre) {
  if (auto* h = handle_.get()) h->x = handleCentre;
  for (const auto& strip : strips_)
    if (auto* s = strip.get()) s->x = stripX(handleCentre);
}

void OnOffSwitch::showPressed(bool pressed) {
  if (auto* h = handle_.get()) h->setSequence(pressed ? "pressed" : "handle");
}

void OnOffSwitch::stopSliding() {
  if (auto* h = handle_.get()) engine::cancelTweens(h);
  for (const auto& strip : strips_)
    if (auto* s = strip.get()) engine::cancelTweens(s);
}

void OnOffSwitch::setState(bool on, bool animated) {
  isOn_ = on;
  stopSliding();
  const double target = handleX(on);
  if (!animated) {
    place(target);
    return;
  }
  engine::TweenOptions slide;
  slide.timeMs = kSlideMs;
  engine::tweenTo(handle_, {{engine::Prop::X, target}}, slide);
  for (const auto& strip : strips_) engine::tweenTo(strip, {{engine::Prop::X, stripX(target)}}, slide);
}

bool OnOffSwitch::handleTouch(const engine::TouchEvent& e) {
  auto& input = engine::runtime().input();
  switch (e.phase) {
    case engine::TouchPhase::Began:
      pressed_ = true;
      dragged_ = false;
      stopSliding();
      grabX_ = handleX();
      showPressed(true);
      input.setFocus(shared_from_this(), e.id);
      return true;
    case engine::TouchPhase::Moved: {
      if (!pressed_) return true;
      const double dx = contentToLocal({e.x, e.y}).x - contentToLocal({e.xStart, e.yStart}).x;
      if (std::abs(dx) > kDragSlop) dragged_ = true;
      if (dragged_) place(std::clamp(grabX_ + dx, handleX(false), handleX(true)));
      return true;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!pressed_) return true;
      pressed_ = false;
      showPressed(false);
      input.releaseFocus(e.id);
      if (e.phase == engine::TouchPhase::Cancelled) {
        setState(isOn_, true);
        return true;
      }
      setState(dragged_ ? handleX() > frameWidth() / 2 : !isOn_, true);
      auto keep = shared_from_this();  // the callback may take the screen away
      if (onRelease_) onRelease_(*this);
      return true;
    }
  }
  return true;
}

}  // namespace screens
