#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "engine/display/display_object.hpp"

namespace engine {

// One body and the display object it follows; the body's user data points here.
struct BodyRecord {
  std::uint64_t serial = 0;  // never reused, so a late contact can tell a new body from the one it saw
  std::weak_ptr<DisplayObject> object;
  const DisplayObject* key = nullptr;
  b2Body* body = nullptr;
  // The object's place as physics last saw or wrote it; any other value was set by code.
  double x = 0, y = 0, rotation = 0;
  // The body's place after physics last synchronised it, so a body that did not move leaves the object's
  // exact values alone.
  b2Vec2 position{0, 0};
  float angle = 0;

  bool isLive() const {
    const auto o = object.lock();
    return o && !o->isRemoved();
  }
  static BodyRecord* of(b2Body* body) { return reinterpret_cast<BodyRecord*>(body->GetUserData().pointer); }
};

}  // namespace engine
