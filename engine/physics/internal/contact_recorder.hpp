#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

struct RecordedContact {
  bool began = true;
  std::uint64_t serial1 = 0, serial2 = 0;
  std::weak_ptr<DisplayObject> object1, object2;
};

// Notes Box2D's contact callbacks for delivery after the step: the world is locked inside them. Box2D also
// ends the contacts of a body being destroyed; those name a body that is gone and are dropped at delivery.
class ContactRecorder : public b2ContactListener {
public:
  void BeginContact(b2Contact* contact) override { record(contact, true); }
  void EndContact(b2Contact* contact) override { record(contact, false); }

  std::vector<RecordedContact> take() { return std::exchange(pending_, {}); }

private:
  void record(b2Contact* contact, bool began);
  std::vector<RecordedContact> pending_;
};

}  // namespace engine
