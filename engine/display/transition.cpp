/*
 * Animates display object properties by handing getter and setter pairs to the core's tweens. The
 * closures hold weak pointers, so a running tween does not keep its object alive, and the alive
 * check reports when the object has expired or been removed.
 */
#include "engine/display/transition.hpp"

#include "engine/core/core.hpp"

namespace engine {

TweenId tweenTo(const std::shared_ptr<DisplayObject>& object, std::initializer_list<std::pair<Prop, double>> to,
                TweenOptions options) {
  if (!object || object->isRemoved()) return {};
  std::weak_ptr<DisplayObject> weak = object;
  std::vector<TweenProperty> props;
  for (const auto& [prop, value] : to) {
    const Prop p = prop;
    if (p == Prop::Width || p == Prop::Height) {
      props.push_back({[weak, p] { auto o = weak.lock(); return o ? (p == Prop::Width ? o->width() : o->height()) : 0.0; },
                       [weak, p](double v) {
                         // setSize takes both sides, so the other one is read afresh each time,
                         // which lets width and height tweens run together.
                         if (auto o = weak.lock()) o->setSize(p == Prop::Width ? v : o->width(), p == Prop::Height ? v : o->height());
                       },
                       value});
      continue;
    }
    props.push_back({[weak, p] { auto o = weak.lock(); return o ? o->prop(p) : 0.0; },
                     [weak, p](double v) {
                       if (auto o = weak.lock()) o->prop(p) = v;
                     },
                     value});
  }
  // The address is the key that cancelTweens looks for, so both must cast the same DisplayObject
  // pointer.
  options.target = reinterpret_cast<std::uintptr_t>(object.get());
  options.alive = [weak] {
    auto o = weak.lock();
    return o && !o->isRemoved();
  };
  return core().tweens.start(std::move(props), std::move(options));
}

TweenId blink(const std::shared_ptr<DisplayObject>& object, double periodMs, OwnerId owner) {
  TweenOptions o;
  o.timeMs = periodMs;
  o.ease = Ease::ContinuousLoop;
  o.iterations = 0;
  o.owner = owner;
  return tweenTo(object, {{Prop::Alpha, 0.0}}, o);
}

void cancelTweens(const DisplayObject* object) {
  if (hasCore()) core().tweens.cancelTarget(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace engine
