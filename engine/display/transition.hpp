#pragma once
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

// Tweens of a display object's properties. They end, without completion, when the object goes.
TweenId tweenTo(const std::shared_ptr<DisplayObject>& object, std::initializer_list<std::pair<Prop, double>> to,
                TweenOptions options);
template <class T>
TweenId tweenTo(const Handle<T>& h, std::initializer_list<std::pair<Prop, double>> to, TweenOptions options) {
  auto p = h.lock();
  return p ? tweenTo(std::static_pointer_cast<DisplayObject>(p), to, std::move(options)) : TweenId{};
}
// Fades out and back in, once every `periodMs`, until cancelled.
TweenId blink(const std::shared_ptr<DisplayObject>& object, double periodMs, OwnerId owner = kNoOwner);
// Stops every tween running on the object.
void cancelTweens(const DisplayObject* object);

}  // namespace engine
