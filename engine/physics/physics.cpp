#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/internal/body_shape.hpp"
#include "engine/physics/internal/physics_impl.hpp"
#include "engine/physics/internal/units.hpp"

namespace engine {

using namespace physics_units;

const char* phaseName(ContactPhase p) { return p == ContactPhase::Began ? "began" : "ended"; }

namespace {

// The same length for each step, however long the frame really took.
constexpr float kStepSeconds = 1.0f / kFramesPerSecond;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr double kDefaultTouchForcePerKilogram = 1000;

b2BodyType toBox2d(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

// Box2D asserts on negative materials; std::max also turns NaN into 0.
float material(double v) { return static_cast<float>(std::max(0.0, v)); }

class WakeDynamic : public b2QueryCallback {
public:
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    // Returning true keeps the query going to the next fixture.
    return true;
  }
};

}  // namespace

Physics::Impl::Impl() : world(b2Vec2(0, 9.8f)) {
  // The world keeps this pointer, and it also reports contacts that end while a body is being
  // destroyed.
  world.SetContactListener(&recorder);
  b2BodyDef def;
  // A default definition gives a static body at the origin, which serves as the fixed end of touch
  // joints. It has no record, and ContactRecorder reads the record of both bodies, so it must not
  // be given a fixture.
  ground = world.CreateBody(&def);
}

BodyRecord* Physics::Impl::find(const DisplayObject* object) const {
  if (!object) return nullptr;
  const auto it = byObject.find(object);
  if (it == byObject.end()) return nullptr;
  BodyRecord* r = it->second;
  // The address may belong to a newer object than the record's.
  return r->isLive() && r->object.lock().get() == object ? r : nullptr;
}

void Physics::Impl::destroy(BodyRecord* record) {
  // DestroyBody also destroys the joints attached to the body, so their entries must go or they
  // would keep dangling pointers.
  std::erase_if(joints, [&](const auto& j) { return j.second.owner == record; });
  world.DestroyBody(record->body);
  byObject.erase(record->key);
  // This frees the record, so it comes after the lines that read its body and key.
  std::erase_if(bodies, [&](const auto& b) { return b.get() == record; });
}

void Physics::Impl::destroyRemoved() {
  // Gathered first, because destroy() erases from bodies and would invalidate a loop over it.
  std::vector<BodyRecord*> gone;
  for (const auto& b : bodies)
    if (!b->isLive()) gone.push_back(b.get());
  for (BodyRecord* r : gone) destroy(r);
}

void Physics::Impl::followObject(BodyRecord& r) {
  const auto o = r.object.lock();
  // An exact comparison is right here: the record holds copies of the last values seen or written,
  // so any difference means that code moved the object.
  if (!o || (o->x == r.x && o->y == r.y && o->rotation == r.rotation)) return;
  // The body stays where it was and the record is left alone, so the object is looked at again on
  // the next call.
  if (!finite(o->x, o->y) || !std::isfinite(o->rotation)) return;
  r.body->SetTransform(toMetres(o->x, o->y), toRadians(o->rotation));
  r.body->SetAwake(true);
  wakeNeighbours(r.body);
  r.x = o->x, r.y = o->y, r.rotation = o->rotation;
  // Read back from the body after rounding to float. If the body then stays still, followBody sees
  // no change and does not overwrite the object's doubles with rounded values.
  r.position = r.body->GetPosition(), r.angle = r.body->GetAngle();
}

void Physics::Impl::followBody(BodyRecord& r) {
  const auto o = r.object.lock();
  if (!o || (r.body->GetPosition() == r.position && r.body->GetAngle() == r.angle)) return;
  r.position = r.body->GetPosition(), r.angle = r.body->GetAngle();
  const Point p = toUnits(r.position);
  // Object and record get the same value, otherwise the next followObject would take this write
  // for a move made by code.
  o->x = r.x = p.x;
  o->y = r.y = p.y;
  o->rotation = r.rotation = toDegrees(r.angle);
}

// Box2D neither wakes what rested on a body that code moves away nor updates contacts between a sleeping
// body and one that is not dynamic, so a moved body wakes what it touched and what it now overlaps.
void Physics::Impl::wakeNeighbours(b2Body* body) {
  // The contact list still dates from before the move and gives the old neighbours; the query
  // below uses the new boxes to find dynamic bodies at the new place.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  WakeDynamic wake;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) world.QueryAABB(&wake, f->GetAABB(0));
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

// Returns false for an object that is null, removed, not at a finite place or already has a body,
// and for a shape that makeBodyShape refuses. These checks come before the world is changed, so a
// refusal leaves nothing half made.
bool Physics::addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options) {
  if (!object || object->isRemoved() || impl_->find(object.get())) return false;
  if (!finite(object->x, object->y) || !std::isfinite(object->rotation)) return false;
  const std::optional<BodyShape> shape = makeBodyShape(*object, options);
  if (!shape) return false;
  // A record left by an object that has gone but had the same address.
  if (const auto stale = impl_->byObject.find(object.get()); stale != impl_->byObject.end())
    impl_->destroy(stale->second);

  auto record = std::make_unique<BodyRecord>();
  BodyRecord& r = *record;
  r.serial = impl_->nextSerial++;
  r.object = object;
  r.key = object.get();
  r.x = object->x, r.y = object->y, r.rotation = object->rotation;

  b2BodyDef def;
  def.type = toBox2d(options.type);
  def.position = toMetres(r.x, r.y);
  def.angle = toRadians(r.rotation);
  def.bullet = options.isBullet;
  // The record lives on the heap, so this address stays valid when the unique_ptr moves into
  // bodies and when that vector grows.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  r.body = impl_->world.CreateBody(&def);
  r.position = r.body->GetPosition(), r.angle = r.body->GetAngle();

  b2FixtureDef fixture;
  // Points into the local variant, which is enough because CreateFixture clones the shape.
  fixture.shape = std::visit([](const b2Shape& s) { return &s; }, *shape);
  fixture.density = material(options.density);
  fixture.friction = material(options.friction);
  fixture.restitution = material(options.bounce);
  fixture.isSensor = options.isSensor;
  if (options.filter) {
    fixture.filter.categoryBits = options.filter->categoryBits;
    fixture.filter.maskBits = options.filter->maskBits;
  }
  r.body->CreateFixture(&fixture);

  impl_->byObject[r.key] = &r;
  impl_->bodies.push_back(std::move(record));
  return true;
}

void Physics::removeBody(const DisplayObject* object) {
  if (BodyRecord* r = impl_->find(object)) impl_->destroy(r);
}

bool Physics::hasBody(const DisplayObject* object) const { return impl_->find(object) != nullptr; }

// Bodies of removed objects stay in the list until the next step(), so they are left out of the
// count.
std::size_t Physics::bodyCount() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->isLive(); }));
}

void Physics::setGravity(double gx, double gy) {
  if (!finite(gx, gy)) return;
  impl_->world.SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
  // Box2D does not wake bodies when gravity changes, so a sleeping one would stay hanging where it
  // is.
  for (const auto& b : impl_->bodies) b->body->SetAwake(true);
}

Point Physics::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void Physics::setLinearVelocity(const DisplayObject* object, double vx, double vy) {
  BodyRecord* r = impl_->find(object);
  if (r && finite(vx, vy)) r->body->SetLinearVelocity(toMetres(vx, vy));
}

Point Physics::linearVelocity(const DisplayObject* object) const {
  const BodyRecord* r = impl_->find(object);
  return r ? toUnits(r->body->GetLinearVelocity()) : Point{};
}

void Physics::setAngularVelocity(const DisplayObject* object, double degreesPerSecond) {
  BodyRecord* r = impl_->find(object);
  if (r && std::isfinite(degreesPerSecond)) r->body->SetAngularVelocity(toRadians(degreesPerSecond));
}

double Physics::angularVelocity(const DisplayObject* object) const {
  const BodyRecord* r = impl_->find(object);
  return r ? toDegrees(r->body->GetAngularVelocity()) : 0;
}

void Physics::applyForce(const DisplayObject* object, double fx, double fy, double px, double py) {
  BodyRecord* r = impl_->find(object);
  if (!r || !finite(fx, fy) || !finite(px, py)) return;
  // The torque comes from the point's offset to the body's centre: the body must stand where the object is.
  impl_->followObject(*r);
  // The point is converted from content units, but the force goes to Box2D as given. The last
  // argument wakes a sleeping body, which would otherwise ignore the force.
  r->body->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), toMetres(px, py), true);
}

void Physics::setSensor(const DisplayObject* object, bool sensor) {
  if (BodyRecord* r = impl_->find(object))
    for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

void Physics::setBullet(const DisplayObject* object, bool bullet) {
  if (BodyRecord* r = impl_->find(object)) r->body->SetBullet(bullet);
}

void Physics::setAwake(const DisplayObject* object, bool awake) {
  if (BodyRecord* r = impl_->find(object)) r->body->SetAwake(awake);
}

double Physics::mass(const DisplayObject* object) const {
  const BodyRecord* r = impl_->find(object);
  return r ? r->body->GetMass() : 0;
}

JointId Physics::newTouchJoint(const DisplayObject* object, double x, double y) {
  BodyRecord* r = impl_->find(object);
  if (!r || !finite(x, y)) return {};
  // The joint holds on at the body's point under the target, so the body must stand where the object is.
  impl_->followObject(*r);
  TouchJointRecord rec;
  rec.owner = r;
  b2MouseJointDef def;
  def.bodyA = impl_->ground;
  def.bodyB = r->body;
  def.target = toMetres(x, y);
  // The limit grows with the mass, so heavy and light bodies follow a touch alike: 2 kg allows a
  // force of 2000.
  def.maxForce = static_cast<float>(kDefaultTouchForcePerKilogram * r->body->GetMass());
  // Works out the spring from the frequency, the damping ratio and the masses. The ground is
  // static and has no mass, so the dragged body's mass alone counts.
  b2LinearStiffness(def.stiffness, def.damping, static_cast<float>(rec.frequency), static_cast<float>(rec.dampingRatio),
                    def.bodyA, def.bodyB);
  rec.joint = static_cast<b2MouseJoint*>(impl_->world.CreateJoint(&def));
  const JointId id{impl_->nextJoint++};
  impl_->joints.emplace(id.value, rec);
  return id;
}

void Physics::setTouchJointTarget(JointId joint, double x, double y) {
  const auto it = impl_->joints.find(joint.value);
  if (it != impl_->joints.end() && finite(x, y)) it->second.joint->SetTarget(toMetres(x, y));
}

void Physics::setTouchJointOptions(JointId joint, const TouchJointOptions& options) {
  const auto it = impl_->joints.find(joint.value);
  if (it == impl_->joints.end()) return;
  TouchJointRecord& rec = it->second;
  b2MouseJoint* j = rec.joint;
  // Each option is taken on its own: an absent or non-finite one keeps the present value, and a
  // negative one becomes 0.
  if (options.maxForce && std::isfinite(*options.maxForce)) j->SetMaxForce(material(*options.maxForce));
  if (options.frequency && std::isfinite(*options.frequency)) rec.frequency = std::max(0.0, *options.frequency);
  if (options.dampingRatio && std::isfinite(*options.dampingRatio)) rec.dampingRatio = std::max(0.0, *options.dampingRatio);
  // Stiffness depends on the frequency and damping on both settings, so the two are worked out
  // again from the stored values even when just one option was given.
  float stiffness = 0, damping = 0;
  b2LinearStiffness(stiffness, damping, static_cast<float>(rec.frequency), static_cast<float>(rec.dampingRatio),
                    j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void Physics::removeJoint(JointId joint) {
  const auto it = impl_->joints.find(joint.value);
  if (it == impl_->joints.end()) return;
  impl_->world.DestroyJoint(it->second.joint);
  impl_->joints.erase(it);
}

bool Physics::hasJoint(JointId joint) const { return impl_->joints.contains(joint.value); }

CollisionListenerId Physics::addCollisionListener(std::function<void(const Contact&)> fn, OwnerId owner) {
  if (!fn) return {};
  const CollisionListenerId id{impl_->nextListener++};
  // The function is held by a shared_ptr so that dispatch() can keep it alive after its entry is
  // erased.
  impl_->listeners.push_back({id, owner, std::make_shared<std::function<void(const Contact&)>>(std::move(fn))});
  return id;
}

void Physics::removeCollisionListener(CollisionListenerId id) {
  std::erase_if(impl_->listeners, [&](const CollisionListener& l) { return l.id.value == id.value; });
}

void Physics::removeCollisionListeners(OwnerId owner) {
  std::erase_if(impl_->listeners, [&](const CollisionListener& l) { return l.owner == owner; });
}

void Physics::setDrawMode(PhysicsDrawMode mode) { impl_->drawMode = mode; }
PhysicsDrawMode Physics::drawMode() const { return impl_->drawMode; }

void Physics::setRunning(bool running) { impl_->running = running; }
bool Physics::isRunning() const { return impl_->running; }

void Physics::step() {
  impl_->destroyRemoved();
  for (const auto& b : impl_->bodies) impl_->followObject(*b);
  // While paused, removed objects still lose their bodies and moves made by code still reach the
  // world; just the simulation and the copy back are skipped.
  if (!impl_->running) return;
  impl_->world.Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  for (const auto& b : impl_->bodies) impl_->followBody(*b);
}

bool Physics::Impl::stillThere(const std::weak_ptr<DisplayObject>& object, std::uint64_t serial) const {
  // An expired object locks to null, for which find() returns null. The serial then tells apart a
  // body that was removed and added again for the same object.
  const BodyRecord* r = find(object.lock().get());
  return r && r->serial == serial;
}

void Physics::Impl::dispatch(const RecordedContact& c) {
  // Works from a copy of the ids, since a listener may change the list while it runs. One added
  // during this contact does not hear it, and one removed before its turn is skipped.
  std::vector<CollisionListenerId> ids;
  for (const CollisionListener& l : listeners) ids.push_back(l.id);
  for (const CollisionListenerId id : ids) {
    // Each listener may remove the objects, the bodies or other listeners.
    if (!stillThere(c.object1, c.serial1) || !stillThere(c.object2, c.serial2)) return;
    const auto it = std::find_if(listeners.begin(), listeners.end(), [&](const auto& l) { return l.id.value == id.value; });
    if (it == listeners.end()) continue;
    // This copy of the pointer keeps the function alive even if the listener removes itself during
    // the call.
    const auto fn = it->fn;
    (*fn)(Contact{c.began ? ContactPhase::Began : ContactPhase::Ended, c.object1.lock(), c.object2.lock()});
  }
}

void Physics::dispatchContacts() {
  // take() empties the queue first, so contacts that end because a listener destroys a body join a
  // new queue and wait for the next call.
  for (const RecordedContact& c : impl_->recorder.take()) impl_->dispatch(c);
}

// Covers position, angle and velocities, in the order the bodies were added. The same bodies added
// in another order will normally give another hash.
std::uint64_t Physics::stateHash() const {
  // FNV-1a over the bytes Box2D keeps, so any difference in a single bit shows.
  std::uint64_t h = 1469598103934665603ull;
  // Hashes the bytes and not the value, so 0.0 and -0.0 count as different.
  const auto mix = [&](float v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char byte : bytes) h = (h ^ byte) * 1099511628211ull;
  };
  for (const auto& b : impl_->bodies) {
    const b2Body* body = b->body;
    mix(body->GetPosition().x), mix(body->GetPosition().y), mix(body->GetAngle());
    mix(body->GetLinearVelocity().x), mix(body->GetLinearVelocity().y), mix(body->GetAngularVelocity());
  }
  return h;
}

}  // namespace engine
