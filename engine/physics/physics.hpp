#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

class Renderer;

enum class BodyType { Static, Kinematic, Dynamic };

struct CollisionFilter {
  std::uint16_t categoryBits = 1;
  std::uint16_t maskBits = 0xFFFF;
};

// Sizes and positions in content units; 30 content units make one metre.
struct BodyOptions {
  BodyType type = BodyType::Dynamic;
  double density = 1, friction = 0.3, bounce = 0.2;
  std::optional<double> radius;  // a circle of this radius about the anchor point
  std::vector<Point> shape;      // a convex polygon outline, relative to the anchor point
  // Neither radius nor shape: a box covering the drawn rectangle (scale included), turning about the anchor.
  bool isSensor = false;
  std::optional<CollisionFilter> filter;  // none: the default filter
  bool isBullet = false;
};

enum class ContactPhase { Began, Ended };
const char* phaseName(ContactPhase p);

struct Contact {
  ContactPhase phase = ContactPhase::Began;
  Handle<DisplayObject> object1, object2;
};

struct CollisionListenerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

struct JointId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Tuning of a touch joint; what is left out keeps its value (at first: 1000 × the body's mass in newtons,
// 5 Hz, damping ratio 0.7).
struct TouchJointOptions {
  std::optional<double> maxForce;   // newtons
  std::optional<double> frequency;  // hertz
  std::optional<double> dampingRatio;
};

enum class PhysicsDrawMode { Normal, Hybrid, Debug };

// A thin layer over Box2D: one world step of 1/30 s per frame, 8 velocity and 3 position iterations.
// Contacts are collected during the step and handed to the listeners after it, so listeners may add and
// remove bodies. Every call on an object without a body (or a removed one) does nothing.
class Physics {
public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  static constexpr double kUnitsPerMetre = 30.0;

  // False, and no body, for an object that is gone or has a body already, and for a shape Box2D cannot take
  // (no area, fewer than three distinct corners, more than eight on the hull).
  bool addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options);
  void removeBody(const DisplayObject* object);
  bool hasBody(const DisplayObject* object) const;
  std::size_t bodyCount() const;

  // Metres per second squared, (0, 9.8) at first. Changing gravity wakes every body.
  void setGravity(double gx, double gy);
  Point gravity() const;

  // Content units per second.
  void setLinearVelocity(const DisplayObject* object, double vx, double vy);
  Point linearVelocity(const DisplayObject* object) const;
  // Degrees per second.
  void setAngularVelocity(const DisplayObject* object, double degreesPerSecond);
  double angularVelocity(const DisplayObject* object) const;
  // Newtons at a point in content coordinates; acts for the next step only and wakes the body.
  void applyForce(const DisplayObject* object, double fx, double fy, double px, double py);
  void setSensor(const DisplayObject* object, bool sensor);
  void setBullet(const DisplayObject* object, bool bullet);
  void setAwake(const DisplayObject* object, bool awake);
  double mass(const DisplayObject* object) const;  // kilograms

  // A joint that pulls the body towards a target point (content coordinates).
  JointId newTouchJoint(const DisplayObject* object, double x, double y);
  void setTouchJointTarget(JointId joint, double x, double y);
  void setTouchJointOptions(JointId joint, const TouchJointOptions& options);
  void removeJoint(JointId joint);
  // A joint goes when removed and with its body (that of a removed object goes at the next step).
  bool hasJoint(JointId joint) const;

  CollisionListenerId addCollisionListener(std::function<void(const Contact&)> fn, OwnerId owner = kNoOwner);
  void removeCollisionListener(CollisionListenerId id);
  void removeCollisionListeners(OwnerId owner);

  void setDrawMode(PhysicsDrawMode mode);
  PhysicsDrawMode drawMode() const;
  // Outlines every body (in hybrid and debug draw modes), through the content-to-pixel map.
  void drawBodies(Renderer& r, const Affine& contentToPixels) const;

  void setRunning(bool running);  // a stopped world does not step; a new one runs
  bool isRunning() const;

  // The frame's physics: bodies follow display objects moved by code, the world steps, then display
  // objects follow their bodies.
  void step();
  // Hands the contacts of the last step to the listeners; none for a body removed meanwhile.
  void dispatchContacts();

  // A hash of every body's position, angle and velocity (determinism checks).
  std::uint64_t stateHash() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
