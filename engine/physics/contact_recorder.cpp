#include "engine/physics/internal/contact_recorder.hpp"

#include "engine/physics/internal/body_record.hpp"

namespace engine {

void ContactRecorder::record(b2Contact* contact, bool began) {
  const BodyRecord* a = BodyRecord::of(contact->GetFixtureA()->GetBody());
  const BodyRecord* b = BodyRecord::of(contact->GetFixtureB()->GetBody());
  pending_.push_back({began, a->serial, b->serial, a->object, b->object});
}

}  // namespace engine
