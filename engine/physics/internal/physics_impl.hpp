#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/internal/body_record.hpp"
#include "engine/physics/internal/contact_recorder.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

struct TouchJointRecord {
  b2MouseJoint* joint = nullptr;
  const BodyRecord* owner = nullptr;
  double frequency = 5, dampingRatio = 0.7;
};

struct CollisionListener {
  CollisionListenerId id;
  OwnerId owner = kNoOwner;
  std::shared_ptr<std::function<void(const Contact&)>> fn;  // shared: a listener may remove itself while it runs
};

struct Physics::Impl {
  Impl();

  // Declared before the world, which keeps a pointer to it.
  ContactRecorder recorder;
  b2World world;
  b2Body* ground = nullptr;  // the fixed end of touch joints

  std::vector<std::unique_ptr<BodyRecord>> bodies;  // in creation order
  std::unordered_map<const DisplayObject*, BodyRecord*> byObject;
  std::uint64_t nextSerial = 1;

  std::unordered_map<std::uint64_t, TouchJointRecord> joints;
  std::uint64_t nextJoint = 1;

  std::vector<CollisionListener> listeners;
  std::uint64_t nextListener = 1;

  PhysicsDrawMode drawMode = PhysicsDrawMode::Normal;
  bool running = true;

  // The live body of an object, or null (also for a removed object or a stale record).
  BodyRecord* find(const DisplayObject* object) const;
  void destroy(BodyRecord* record);
  void destroyRemoved();
  // Code moved the object: put the body there.
  void followObject(BodyRecord& record);
  void followBody(BodyRecord& record);
  void wakeNeighbours(b2Body* body);
  // A contact still counts while its object is there with the body that touched.
  bool stillThere(const std::weak_ptr<DisplayObject>& object, std::uint64_t serial) const;
  void dispatch(const RecordedContact& contact);
};

}  // namespace engine
