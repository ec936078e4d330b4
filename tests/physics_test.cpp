/*
 * Checks the engine's physics layer over Box2D by building small worlds, stepping them and
 * comparing where display objects end up with worked-out positions. Most tests go through World,
 * which ties display objects to bodies and records contacts as text; its steps call both the
 * physics step and the dispatch, because contacts are queued by the first and handed out by the
 * second. Objects and bodies are kept in agreement both ways: a step moves the object, and code
 * that moves the object moves the body. Lengths are in content units, 30 to the metre, and y grows
 * downwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/renderer.hpp"
#include "engine/display/shapes.hpp"
#include "engine/physics/physics.hpp"
#include "tests/support/engine/display_fixture.hpp"

using namespace engine;

namespace {

// Seconds covered by one step, so 30 steps are one second and a body at 60 units a second travels
// 60 units in them.
constexpr double kStep = 1.0 / 30;

// No bounce, so a dropped ball comes to rest where it lands and its height can be compared with a
// number.
BodyOptions circleBody(double radius, BodyType type = BodyType::Dynamic) {
  BodyOptions o;
  o.type = type;
  o.radius = radius;
  o.bounce = 0;
  return o;
}

// No radius and no outline are given, so the body takes the rectangle its object draws.
BodyOptions boxBody(BodyType type = BodyType::Static) {
  BodyOptions o;
  o.type = type;
  o.bounce = 0;
  return o;
}

BodyOptions sensorBox() {
  BodyOptions o = boxBody();
  o.isSensor = true;
  return o;
}

// A world, a display tree for its objects, and every contact it hands out as "phase nameA nameB" (names sorted).
struct World {
  // Members are destroyed in reverse order, so the display tree goes before the physics that holds
  // its bodies.
  Physics physics;
  std::shared_ptr<Group> root = Group::create();
  std::vector<std::string> events;

  // The listener captures this, so a World must stay where it was built; helpers take it by
  // reference. Being registered first, it records a contact before any listener that a test adds.
  World() {
    physics.addCollisionListener([this](const Contact& c) { events.push_back(describe(c)); });
  }

  // Sorting the names makes the text independent of which object Box2D puts first. An object that
  // is absent from the contact shows as "?".
  static std::string describe(const Contact& c) {
    std::string a = c.object1 ? c.object1->name : "?", b = c.object2 ? c.object2->name : "?";
    if (b < a) std::swap(a, b);
    return phaseName(c.phase) + (" " + a + " " + b);
  }

  template <class T>
  std::shared_ptr<T> place(std::shared_ptr<T> o, const char* name, double x, double y, const BodyOptions& body) {
    // Name and position are set before the body is added, so the body starts in the right place. A
    // caller that wants another anchor, scale or rotation sets it before calling.
    o->name = name;
    o->x = x;
    o->y = y;
    root->insert(o);
    EXPECT_TRUE(physics.addBody(o, body)) << name;
    return o;
  }
  std::shared_ptr<Circle> ball(double x, double y, double radius = 10, BodyOptions body = circleBody(10)) {
    // The radius argument replaces the one in the options, so the drawn circle and the body have
    // the same size.
    body.radius = radius;
    return place(Circle::create(radius), "ball", x, y, body);
  }
  std::shared_ptr<Rect> box(const char* name, double x, double y, double w, double h, const BodyOptions& body = boxBody()) {
    return place(Rect::create(w, h), name, x, y, body);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // Dispatching after every step lets handlers change the world before the next step, as they
      // would between frames. Tests that need several contacts in one dispatch call step
      // themselves.
      physics.step();
      physics.dispatchContacts();
    }
  }
};

// ---- Filters

struct FilterCase {
  const char* what;
  // With no value the body keeps the default filter.
  std::optional<CollisionFilter> mover, target;
  bool meet;
};

// A ball dropped at x from the top either comes to rest at landY or falls past the box.
void expectDropLands(World& w, double dropX, std::optional<double> landY, const std::string& what) {
  const auto ball = w.ball(dropX, 0);
  // Five seconds, enough for the ball to settle on a box or to fall well below it.
  w.steps(150);
  if (landY)
    EXPECT_NEAR(ball->y, *landY, 1.5) << what;
  else
    EXPECT_GT(ball->y, 700) << what;
}

TEST(PhysicsFilters, BodiesMeetOnlyWhenEachMaskHoldsTheOthersCategory) {
  // Category first, then mask. Food's mask 7 holds 1, 2 and 4; a wall's 5 holds 1 and 4 but not
  // its own 2; a coin's 3 holds 1 and 2 but not its own 4. In the last case below, mask 4 lacks
  // the mover's category 1, so the pair passes through although the other mask holds everything.
  const CollisionFilter food{1, 7}, wall{2, 5}, coin{4, 3};
  const FilterCase cases[] = {
      {"food meets a wall", food, wall, true},
      {"food meets a coin", food, coin, true},
      {"a coin meets a wall", coin, wall, true},
      {"food meets food", food, food, true},
      {"walls never meet walls", wall, wall, false},
      {"coins never meet coins", coin, coin, false},
      {"no filter is the default, which meets food", std::nullopt, food, true},
      {"one mask holding the other is not enough", CollisionFilter{1, 0xFFFF}, CollisionFilter{2, 4}, false},
  };
  for (const auto& c : cases) {
    World w;
    // Without gravity the mover travels straight along the x axis towards the target.
    w.physics.setGravity(0, 0);
    BodyOptions moverBody = circleBody(10), targetBody = boxBody(BodyType::Dynamic);
    moverBody.filter = c.mover;
    targetBody.filter = c.target;
    const auto mover = w.ball(0, 0, 10, moverBody);
    const auto target = w.box("target", 100, 0, 20, 100, targetBody);
    // In one second the mover would cover 300 units and end beyond the target at 100. If they
    // meet, it can push the dynamic target along but stays on its left.
    w.physics.setLinearVelocity(mover.get(), 300, 0);
    w.steps(30);
    EXPECT_EQ(mover->x < target->x, c.meet) << c.what << ": mover at " << mover->x;
    EXPECT_EQ(!w.events.empty(), c.meet) << c.what;
  }
}

// ---- Contacts

TEST(PhysicsContacts, ABallFallingThroughASensorBeginsOnceThenEndsOnce) {
  World w;
  const auto ball = w.ball(0, 0);
  w.box("sensor", 0, 300, 200, 20, sensorBox());
  // The sensor spans y 290 to 310, so a ball of radius 10 overlaps it while its centre goes from
  // 280 to 320. The steps in between must add no further events.
  w.steps(90);
  EXPECT_EQ(w.events, (std::vector<std::string>{"began ball sensor", "ended ball sensor"}));
  EXPECT_GT(ball->y, 400) << "a sensor stops nothing";
}

TEST(PhysicsContacts, ContactsWaitForTheDispatchAndKeepTheirOrder) {
  World w;
  w.ball(0, 0);
  w.box("upper", 0, 100, 200, 20, sensorBox());
  w.box("lower", 0, 300, 200, 20, sensorBox());
  // Stepping without dispatching lets the contacts with both sensors pile up. The ball leaves the
  // upper one at 120 and reaches the lower one at 280, which fixes the expected order.
  for (int i = 0; i < 90; ++i) w.physics.step();
  EXPECT_TRUE(w.events.empty()) << "nothing reaches the game inside the step";
  w.physics.dispatchContacts();
  EXPECT_EQ(w.events, (std::vector<std::string>{"began ball upper", "ended ball upper", "began ball lower",
                                                "ended ball lower"}));
  w.physics.dispatchContacts();
  EXPECT_EQ(w.events.size(), 4u) << "each contact is handed out once";
}

TEST(PhysicsContacts, AHandlerSeesTheObjectsWhereTheStepLeftThem) {
  World w;
  const auto ball = w.ball(0, 0);
  w.box("floor", 0, 300, 400, 20);
  std::optional<double> seenY;
  w.physics.addCollisionListener([&](const Contact&) {
    // Only the first contact counts; later ones must not overwrite the height.
    if (!seenY) seenY = ball->y;
  });
  w.steps(90);
  ASSERT_TRUE(seenY);
  EXPECT_NEAR(*seenY, 300 - 10 - 10, 2) << "on the floor's top face, not one step above it";
}

struct RemovalCase {
  const char* what;
  std::function<void(World&, const std::shared_ptr<Circle>&)> remove;
};

// The ball is taken away by the first handler as it enters the sensor: the world changes inside the handler
// (which Box2D would abort on inside its step), and the ball's contact with the sensor never ends for the game.
TEST(PhysicsContacts, ABodyTakenAwayInsideAHandlerGivesNoLaterEvent) {
  // Three ways for a ball to lose its body: by itself, by its body alone, and with the group that
  // holds it.
  const RemovalCase cases[] = {
      {"the object removed", [](World&, const std::shared_ptr<Circle>& b) { b->removeSelf(); }},
      {"only the body removed", [](World& w, const std::shared_ptr<Circle>& b) { w.physics.removeBody(b.get()); }},
      {"its group removed", [](World&, const std::shared_ptr<Circle>& b) { b->parent()->removeSelf(); }},
  };
  for (const auto& c : cases) {
    World w;
    const auto ball = w.ball(0, 0);
    // The extra group lets one case take the ball away through its parent, while the sensor and
    // the other ball stay under the root.
    const auto holder = Group::create();
    w.root->insert(holder);
    holder->insert(ball);
    // Far to the right of the sensor, which ends at x = 100, so it keeps falling and can show
    // whether the new gravity works.
    const auto other = w.place(Circle::create(5), "other", 500, 0, circleBody(5));
    w.box("sensor", 0, 300, 200, 40, sensorBox());
    bool removed = false;
    std::vector<std::string> later;
    w.physics.addCollisionListener([&](const Contact&) {
      // Only the first contact runs the removal; exchange returns the old flag and sets it in one
      // step.
      if (std::exchange(removed, true)) return;
      c.remove(w, ball);
      // Adding a body is a second change to the world from inside the handler. It succeeds because
      // the dispatch runs after the step, when Box2D no longer holds the world locked.
      EXPECT_TRUE(w.physics.addBody(Circle::create(5), circleBody(5))) << c.what;
      w.physics.setGravity(0, -9.8);
    });
    // Registered after the remover: it must not get the contact whose ball has just gone.
    w.physics.addCollisionListener([&](const Contact& contact) { later.push_back(World::describe(contact)); });
    w.steps(120);
    // The recording listener was registered before the remover, so it still gets the beginning. An
    // end reported later would show up here as a second entry.
    EXPECT_EQ(w.events, (std::vector<std::string>{"began ball sensor"})) << c.what;
    EXPECT_TRUE(later.empty()) << c.what;
    EXPECT_FALSE(w.physics.hasBody(ball.get())) << c.what;
    // The other ball was falling, with a positive y velocity, until the handler turned gravity
    // upwards.
    EXPECT_LT(w.physics.linearVelocity(other.get()).y, 0) << c.what << ": the gravity set inside the handler holds";
    const double y = ball->y;
    w.steps(5);
    EXPECT_EQ(ball->y, y) << c.what << ": an object without a body stays where it is";
  }
}

TEST(PhysicsContacts, NoContactBetweenBodiesOfWhichNoneIsDynamic) {
  World w;
  // At 400 units a second it goes from -200 to 200 in one second, straight through the static wall
  // and the static sensor, both at x = 0.
  const auto mover = w.box("mover", -200, 0, 40, 40, boxBody(BodyType::Kinematic));
  w.box("wall", 0, 0, 40, 200);
  w.place(Circle::create(20), "coin", 0, 0, [] {
    BodyOptions o = circleBody(20, BodyType::Static);
    o.isSensor = true;
    return o;
  }());
  w.physics.setLinearVelocity(mover.get(), 400, 0);
  w.steps(30);
  EXPECT_GT(mover->x, 150) << "it passed through";
  EXPECT_TRUE(w.events.empty());
}

// ---- Collision listeners

TEST(PhysicsListeners, ListenersAddedAndRemovedDuringADispatch) {
  World w;
  w.ball(0, 0);
  w.box("sensor", 0, 300, 200, 20, sensorBox());
  std::vector<std::string> log;
  // Both ids are captured by reference, because the first handler is written before they have
  // their values. They are set by the time contacts are dispatched.
  CollisionListenerId first, doomed;
  first = w.physics.addCollisionListener([&](const Contact& c) {
    log.push_back(std::string("first ") + phaseName(c.phase));
    w.physics.removeCollisionListener(first);
    w.physics.removeCollisionListener(doomed);
    w.physics.addCollisionListener([&](const Contact& c2) { log.push_back(std::string("added ") + phaseName(c2.phase)); });
  });
  doomed = w.physics.addCollisionListener([&](const Contact& c) { log.push_back(std::string("doomed ") + phaseName(c.phase)); });
  // Both contacts in one dispatch: what the first call changes holds for the second contact.
  for (int i = 0; i < 90; ++i) w.physics.step();
  w.physics.dispatchContacts();
  // On the beginning, the first listener removes itself and the doomed one and adds a new one. The
  // doomed one is skipped at once, and the new one waits for the next contact, which is the end.
  EXPECT_EQ(log, (std::vector<std::string>{"first began", "added ended"}));
}

TEST(PhysicsListeners, RemovingByOwnerLeavesOtherOwnersListening) {
  World w;
  w.ball(0, 0);
  w.box("sensor", 0, 300, 200, 20, sensorBox());
  const OwnerId scene = newOwnerId(), overlay = newOwnerId();
  std::vector<std::string> log;
  w.physics.addCollisionListener([&](const Contact&) { log.push_back("scene 1"); }, scene);
  w.physics.addCollisionListener([&](const Contact&) { log.push_back("overlay"); }, overlay);
  w.physics.addCollisionListener([&](const Contact&) { log.push_back("scene 2"); }, scene);
  // Takes away both listeners of the scene, although the overlay's was registered between them.
  w.physics.removeCollisionListeners(scene);
  w.steps(90);
  // Once for the beginning and once for the end of the ball's pass through the sensor.
  EXPECT_EQ(log, (std::vector<std::string>{"overlay", "overlay"}));
  EXPECT_EQ(w.events.size(), 2u) << "the listener without an owner stays too";
}

// ---- Moving bodies

TEST(PhysicsKinematic, MovesByItsVelocityAndIsNotPushed) {
  World w;
  const auto mover = w.box("mover", 0, 300, 100, 100, boxBody(BodyType::Kinematic));
  w.physics.setLinearVelocity(mover.get(), 90, 0);
  // A heavy ball thrown straight at it.
  BodyOptions heavy = circleBody(20);
  // Fifty times the usual density, so a dynamic box hit by it would clearly be pushed off course.
  heavy.density = 50;
  const auto ball = w.ball(300, 300, 20, heavy);
  w.physics.setLinearVelocity(ball.get(), -900, 0);
  w.steps(30);
  EXPECT_NEAR(mover->x, 90, 1e-3);
  EXPECT_NEAR(mover->y, 300, 1e-3) << "no gravity on it";
  EXPECT_EQ(mover->rotation, 0);
  EXPECT_NEAR(w.physics.linearVelocity(mover.get()).x, 90, 1e-3);
  // The box reaches 50 units to the right of its centre, so the ball's centre is still beyond that
  // face.
  EXPECT_GT(ball->x, mover->x + 50) << "the ball bounced off";
  EXPECT_FALSE(w.events.empty());

  // Put back by code (a wrap), it keeps its velocity from there.
  mover->x = -100;
  // Ten steps at 90 units a second are 30 units: from -100 to -70.
  w.steps(10);
  EXPECT_NEAR(mover->x, -70, 1e-3);
}

struct MoveCase {
  const char* what;
  std::function<void(Rect&)> move;
  double dropX;
  std::optional<double> landY;  // the ball's centre once it rests; none: it falls past
};

// A static bar 200 wide and 20 high, centred at (0, 300), moved by code before a ball of radius 10 falls.
TEST(PhysicsMovedByCode, AStaticBodyIsWhereItsObjectWasMoved) {
  // Lying flat, the bar's top is at 290 and the ball rests at 280. Turned upright it is 20 wide
  // and reaches from 200 to 400, so a ball dropped at x = 80 passes and one at x = 0 rests at 190.
  const MoveCase cases[] = {
      {"not moved", [](Rect&) {}, 0, 280},
      {"moved right: the old place is empty", [](Rect& r) { r.x = 600; }, 0, std::nullopt},
      {"moved right: the ball lands at the new place", [](Rect& r) { r.x = 600; }, 600, 280},
      {"moved down", [](Rect& r) { r.y = 500; }, 0, 480},
      {"turned upright: its end is out of the way", [](Rect& r) { r.rotation = 90; }, 80, std::nullopt},
      {"turned upright: its top end catches the ball", [](Rect& r) { r.rotation = 90; }, 0, 190},
  };
  for (const auto& c : cases) {
    World w;
    const auto bar = w.box("bar", 0, 300, 200, 20);
    // The move comes after the body was added, so it only counts if the next step carries the
    // object's new place over to the body.
    c.move(*bar);
    expectDropLands(w, c.dropX, c.landY, c.what);
  }
}

TEST(PhysicsMovedByCode, ABallAsleepOnAPlatformFallsWhenThePlatformIsMovedAway) {
  World w;
  const auto platform = w.box("platform", 0, 300, 200, 20);
  const auto ball = w.ball(0, 0);
  w.steps(150);  // long enough to fall asleep
  ASSERT_NEAR(ball->y, 280, 1.5);
  platform->x = 1000;
  // A sleeping body is not simulated, so moving the platform must also wake the ball resting on
  // it. Otherwise it would hang at 280 with nothing below.
  w.steps(30);
  EXPECT_GT(ball->y, 320);
}

TEST(PhysicsMovedByCode, ADynamicBodyJumpsWithItsObject) {
  World w;
  w.physics.setGravity(0, 0);
  const auto ball = w.ball(0, 0);
  w.physics.setLinearVelocity(ball.get(), 30, 0);
  w.steps(30);
  // Written between steps, like a teleport: the body takes the new place but keeps its velocity,
  // so one second at 30 units a second ends at 530.
  ball->x = 500;
  ball->rotation = 45;
  w.steps(30);
  EXPECT_NEAR(ball->x, 530, 1e-3);
  EXPECT_NEAR(ball->rotation, 45, 1e-3);
}

TEST(PhysicsMotion, VelocitiesAreInContentUnitsAndDegrees) {
  World w;
  w.physics.setGravity(0, 0);
  const auto ball = w.ball(0, 0);
  w.physics.setLinearVelocity(ball.get(), 60, -30);
  w.physics.setAngularVelocity(ball.get(), 90);
  // Read back before any step, so this checks the conversion of units alone, apart from the motion
  // tested below.
  EXPECT_NEAR(w.physics.linearVelocity(ball.get()).x, 60, 1e-4);
  EXPECT_NEAR(w.physics.angularVelocity(ball.get()), 90, 1e-4);
  w.steps(30);
  EXPECT_NEAR(ball->x, 60, 1e-3);
  EXPECT_NEAR(ball->y, -30, 1e-3);
  EXPECT_NEAR(ball->rotation, 90, 1e-3) << "degrees, clockwise like the display";
}

TEST(PhysicsMotion, GravityIsInMetresPerSecondSquared) {
  World w;
  w.physics.setGravity(0, 3);
  EXPECT_EQ(w.physics.gravity().y, 3);
  const auto ball = w.ball(0, 0);
  w.steps(30);
  // 3 m/s² for one second gives 3 m/s, which is 90 units a second at 30 units to the metre.
  EXPECT_NEAR(w.physics.linearVelocity(ball.get()).y, 3 * 30, 1e-3);
}

TEST(PhysicsMotion, Box2dsSpeedCapOfTwoMetresAStepStays) {
  World w;
  w.physics.setGravity(0, 0);
  const auto ball = w.ball(0, 0);
  // 3000 units a second are 100 m/s, or 3.3 m in one step. The cap cuts that to 2 m, which is 60
  // units a step and 1800 units a second.
  w.physics.setLinearVelocity(ball.get(), 3000, 0);
  w.steps(1);
  EXPECT_NEAR(ball->x, 60, 1e-3);
  EXPECT_NEAR(w.physics.linearVelocity(ball.get()).x, 1800, 1e-2);
}

TEST(PhysicsMotion, ChangingGravityWakesASleepingBody) {
  World w;
  // Wide enough that the ball is still on the floor after rolling for a second.
  w.box("floor", 0, 300, 2000, 20);
  const auto ball = w.ball(0, 0);
  w.steps(150);
  // Box2D leaves sleeping bodies asleep when gravity changes, so the wrapper has to wake them or
  // the ball would not react to the sideways pull.
  w.physics.setGravity(9.8, 9.8);
  w.steps(30);
  EXPECT_GT(ball->x, 30) << "it rolls";
}

// ---- Forces

TEST(PhysicsForces, AForceActsForOneStep) {
  World w;
  w.physics.setGravity(0, 0);
  const auto ball = w.ball(0, 0, 15, circleBody(15));
  const double m = w.physics.mass(ball.get());
  EXPECT_NEAR(m, M_PI * 0.5 * 0.5, 1e-4) << "a radius of 15 units is half a metre, density 1";
  w.physics.setAwake(ball.get(), false);  // a force wakes what it pushes
  w.physics.applyForce(ball.get(), 10, -4, ball->x, ball->y);
  w.steps(1);
  const Point v = w.physics.linearVelocity(ball.get());
  // Force times time over mass, turned into units: 10 / 30 / 0.785 is about 0.42 m/s, or 12.7
  // units a second.
  EXPECT_NEAR(v.x, 30 * 10 * kStep / m, 1e-3);
  EXPECT_NEAR(v.y, 30 * -4 * kStep / m, 1e-3);
  EXPECT_NEAR(w.physics.angularVelocity(ball.get()), 0, 1e-4) << "at the centre it does not turn the ball";
  w.steps(5);
  // With gravity off, the speed stays as it was after the first step; a force that lasted would
  // keep raising it.
  EXPECT_NEAR(w.physics.linearVelocity(ball.get()).x, v.x, 1e-4) << "gone after its step";
}

TEST(PhysicsForces, ForceAtTheCentreOfAnObjectMovedByCodeDoesNotTurnIt) {
  World w;
  w.physics.setGravity(0, 0);
  const auto ball = w.ball(0, 0);
  ball->x = 400, ball->y = 200;
  // The point is given where the object now is, before any step has run. If the body were still at
  // its old place, a sideways force acting 200 units below its centre would set it spinning.
  w.physics.applyForce(ball.get(), 10, 0, ball->x, ball->y);
  w.steps(1);
  EXPECT_NEAR(w.physics.angularVelocity(ball.get()), 0, 1e-4);
}

// ---- Shapes

struct BoxCase {
  const char* what;
  double anchorX, anchorY, xScale, rotation;
  double dropX;
  std::optional<double> landY;
};

// A static rectangle 200 wide and 20 high with its anchor at (0, 300); balls of radius 10 dropped from above.
TEST(PhysicsShapes, ABoxCoversTheDrawnRectangleAndTurnsAboutTheAnchor) {
  // With a top-left anchor the box covers x 0 to 200 and y 300 to 320, so the ball rests at 290.
  // With a bottom-right anchor the top is at 280 and the ball rests at 270. Turned 90 clockwise
  // about its top-left corner, it covers x -20 to 0 and y 300 to 500.
  const BoxCase cases[] = {
      {"centred", 0.5, 0.5, 1, 0, 90, 280},
      {"top-left anchor: its right part is solid", 0, 0, 1, 0, 180, 290},
      {"top-left anchor: nothing left of the anchor", 0, 0, 1, 0, -50, std::nullopt},
      {"bottom-right anchor", 1, 1, 1, 0, -180, 270},
      {"scaled twice as wide", 0, 0, 2, 0, 380, 290},
      {"mirrored", 0, 0, -1, 0, -180, 290},
      {"turned 90 about its top-left anchor: it hangs left of the anchor", 0, 0, 1, 90, -10, 290},
      {"turned 90: nothing right of the anchor", 0, 0, 1, 90, 30, std::nullopt},
  };
  for (const auto& c : cases) {
    World w;
    auto r = Rect::create(200, 20);
    // Anchor, scale and rotation are set before the body is added, which takes its outline from
    // them.
    r->anchorX = c.anchorX, r->anchorY = c.anchorY;
    r->xScale = c.xScale;
    r->rotation = c.rotation;
    w.place(r, "box", 0, 300, boxBody());
    expectDropLands(w, c.dropX, c.landY, c.what);
  }
}

TEST(PhysicsShapes, APolygonOutlineAboutTheAnchor) {
  World w;
  BodyOptions tri = boxBody(BodyType::Kinematic);
  // Points are relative to the object's place at (0, 300), so the corners lie at (-30, 330), (30,
  // 330) and (30, 270).
  tri.shape = {{-30, 30}, {30, 30}, {30, -30}};  // the slope faces up and left
  w.place(Rect::create(60, 60), "triangle", 0, 300, tri);
  const auto onSlope = w.ball(0, 0);
  // A control: its right edge at -50 clears the leftmost corner at -30, so it must appear in no
  // event.
  w.place(Circle::create(10), "past", -60, 0, circleBody(10));
  w.steps(100);
  EXPECT_EQ(w.events, (std::vector<std::string>{"began ball triangle", "ended ball triangle"}));
  EXPECT_LT(onSlope->x, -30) << "it rolled off the slope to the left";
}

struct BadShapeCase {
  const char* what;
  std::shared_ptr<DisplayObject> object;
  BodyOptions body;
};

TEST(PhysicsShapes, OutlinesBox2dCannotTakeMakeNoBody) {
  // Builds options that differ from the defaults in the outline only, so the outline alone is the
  // reason for the refusal.
  auto withShape = [](std::vector<Point> pts) {
    BodyOptions o;
    o.shape = std::move(pts);
    return o;
  };
  // Box2D merges corners that lie closer than a few millimetres, and 0.01 units are a third of a
  // millimetre, so too few corners remain. It also takes at most eight corners to a polygon, and
  // the ninth here lies outside the octagon of the others, so it cannot be dropped as an inner
  // point.
  const BadShapeCase cases[] = {
      {"an empty rectangle", Rect::create(0, 20), {}},
      {"a rectangle scaled to nothing", [] { auto r = Rect::create(20, 20); r->yScale = 0; return r; }(), {}},
      {"a circle of no radius", Circle::create(5), circleBody(0)},
      {"a circle of negative radius", Circle::create(5), circleBody(-3)},
      {"two corners", Rect::create(20, 20), withShape({{0, 0}, {10, 0}})},
      {"corners on one line", Rect::create(20, 20), withShape({{0, 0}, {10, 0}, {20, 0}})},
      {"corners too close to tell apart", Rect::create(20, 20), withShape({{0, 0}, {0.01, 0}, {0, 0.01}})},
      {"nine corners", Rect::create(20, 20),
       withShape({{0, -40}, {28, -28}, {40, 0}, {28, 28}, {0, 40}, {-28, 28}, {-40, 0}, {-28, -28}, {-10, -38}})},
  };
  for (const auto& c : cases) {
    Physics physics;
    EXPECT_FALSE(physics.addBody(c.object, c.body)) << c.what;
    EXPECT_FALSE(physics.hasBody(c.object.get())) << c.what;
    // A step after the refusal shows that the world is still usable and holds nothing half made.
    physics.step();
  }
}

TEST(PhysicsShapes, APolygonGivenInAnyOrderWithInnerPoints) {
  Physics physics;
  BodyOptions o;
  o.shape = {{10, 10}, {-10, -10}, {10, -10}, {0, 0}, {-10, 10}};  // a square, clockwise or not, and its centre
  auto r = Rect::create(20, 20);
  ASSERT_TRUE(physics.addBody(r, o));
  // The side is 20 / 30 of a metre and the density 1, so the mass equals the square's area, about
  // 0.444. A lower mass would mean that a corner was lost or that the centre point cut into the
  // outline.
  EXPECT_NEAR(physics.mass(r.get()), (20.0 / 30) * (20.0 / 30), 1e-4);
}

// ---- Joints

TEST(PhysicsTouchJoint, DragsTheBodyTowardsItsTarget) {
  World w;
  const auto ball = w.ball(0, 0);
  // Grabbed at its own centre, so the joint pulls the ball without turning it.
  const JointId joint = w.physics.newTouchJoint(ball.get(), 0, 0);
  ASSERT_TRUE(joint);
  w.physics.setTouchJointTarget(joint, 300, -100);
  // Two seconds, time enough for the ball to catch up with the target while gravity pulls on it.
  w.steps(60);
  EXPECT_NEAR(ball->x, 300, 3);
  EXPECT_NEAR(ball->y, -100, 3);
  w.physics.removeJoint(joint);
  w.steps(30);
  EXPECT_GT(ball->y, 0) << "let go, it falls";
}

TEST(PhysicsTouchJoint, WithoutForceItHoldsNothing) {
  World w;
  const auto ball = w.ball(0, 0);
  const JointId joint = w.physics.newTouchJoint(ball.get(), 0, 0);
  w.physics.setTouchJointOptions(joint, {.maxForce = 0, .frequency = 10, .dampingRatio = 1});
  // The target lies above the ball, so a joint with any real pull would raise it or slow its fall.
  w.physics.setTouchJointTarget(joint, 0, -300);
  w.steps(30);
  EXPECT_GT(ball->y, 100);
}

TEST(PhysicsTouchJoint, AJointGoesWithItsBody) {
  enum class Gone { ObjectRemoved, BodyRemoved };
  for (Gone how : {Gone::ObjectRemoved, Gone::BodyRemoved}) {
    SCOPED_TRACE(how == Gone::ObjectRemoved ? "object removed" : "body removed");
    World w;
    const auto ball = w.ball(0, 0), other = w.ball(100, 0);
    const JointId joint = w.physics.newTouchJoint(ball.get(), 0, 0);
    // A second joint on a ball that stays, to show that cleaning up after one body leaves the
    // joints of others alone.
    const JointId otherJoint = w.physics.newTouchJoint(other.get(), 100, 0);
    ASSERT_TRUE(w.physics.hasJoint(joint));
    if (how == Gone::ObjectRemoved)
      ball->removeSelf();
    else
      w.physics.removeBody(ball.get());
    w.steps(1);
    ASSERT_FALSE(w.physics.hasJoint(joint)) << "the calls below would reach a joint Box2D destroyed";
    EXPECT_TRUE(w.physics.hasJoint(otherJoint)) << "only the joints of the body that went";
    // Box2D destroyed the joint with the body: these must do nothing rather than reach it.
    w.physics.setTouchJointTarget(joint, 10, 10);
    w.physics.setTouchJointOptions(joint, {.maxForce = 5});
    w.physics.removeJoint(joint);
    w.steps(1);
    // Removed last, after the calls with the stale id, so those calls are shown to have left this
    // joint working.
    w.physics.removeJoint(otherJoint);
    EXPECT_FALSE(w.physics.hasJoint(otherJoint));
  }
}

// ---- Objects without bodies

TEST(PhysicsWithoutBody, CallsDoNothingAndAnswerZero) {
  Physics physics;
  auto root = Group::create();
  auto bare = Circle::create(5);
  auto removed = Circle::create(5);
  // Put into a group first, so that removeSelf has a parent to take it from.
  root->insert(removed);
  ASSERT_TRUE(physics.addBody(removed, circleBody(5)));
  removed->removeSelf();
  EXPECT_FALSE(physics.addBody(removed, circleBody(5))) << "a removed object takes no new body";
  EXPECT_FALSE(physics.addBody(nullptr, circleBody(5)));
  // No object at all, one that never had a body, and one whose body went when it was removed: the
  // calls must treat the three alike.
  for (const DisplayObject* o : {static_cast<const DisplayObject*>(nullptr), static_cast<const DisplayObject*>(bare.get()),
                                 static_cast<const DisplayObject*>(removed.get())}) {
    physics.setLinearVelocity(o, 10, 10);
    physics.setAngularVelocity(o, 10);
    physics.applyForce(o, 1, 1, 0, 0);
    physics.setSensor(o, true);
    physics.setBullet(o, true);
    physics.setAwake(o, true);
    physics.removeBody(o);
    EXPECT_FALSE(physics.hasBody(o));
    EXPECT_EQ(physics.linearVelocity(o).x, 0);
    EXPECT_EQ(physics.linearVelocity(o).y, 0);
    EXPECT_EQ(physics.angularVelocity(o), 0);
    EXPECT_EQ(physics.mass(o), 0);
    EXPECT_FALSE(physics.newTouchJoint(o, 0, 0));
  }
  // Counted before and after a step, so the answer must not depend on when the removed object's
  // body is really destroyed.
  EXPECT_EQ(physics.bodyCount(), 0u) << "a removed object's body no longer counts";
  physics.step();
  EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST(PhysicsWithoutBody, AnObjectTakesOneBodyAtATime) {
  Physics physics;
  auto ball = Circle::create(5);
  ASSERT_TRUE(physics.addBody(ball, circleBody(5)));
  // The second call is refused and does not replace the body; the first must be removed before
  // another can be added.
  EXPECT_FALSE(physics.addBody(ball, circleBody(5)));
  physics.removeBody(ball.get());
  EXPECT_TRUE(physics.addBody(ball, circleBody(5))) << "after its removal it may have a new one";
  EXPECT_EQ(physics.bodyCount(), 1u);
}

// ---- Running and determinism

TEST(PhysicsRunning, AStoppedWorldDoesNotStep) {
  World w;
  const auto ball = w.ball(0, 0);
  w.physics.setRunning(false);
  EXPECT_FALSE(w.physics.isRunning());
  w.steps(10);
  // Compared exactly: not even a fraction of a step may have moved the ball.
  EXPECT_EQ(ball->y, 0);
  w.physics.setRunning(true);
  w.steps(10);
  EXPECT_GT(ball->y, 0);
}

// Balls thrown into a box with a moving paddle and a sensor, with a force and a mid-run gravity change.
std::uint64_t threeHundredSteps(double force) {
  World w;
  w.box("floor", 700, 880, 1400, 40);
  w.box("left", 0, 450, 40, 900);
  w.box("right", 1400, 450, 40, 900);
  w.box("sensor", 700, 600, 1400, 10, sensorBox());
  const auto paddle = w.box("paddle", 200, 700, 200, 20, boxBody(BodyType::Kinematic));
  w.physics.setLinearVelocity(paddle.get(), 120, 0);
  std::vector<std::shared_ptr<Circle>> balls;
  for (int i = 0; i < 12; ++i) {
    BodyOptions o = circleBody(15);
    o.bounce = 0.8;
    o.friction = 0.2;
    // Each ball starts 17 units lower than the one to its left, from 100 to 287, so they reach the
    // sensor and the floor at different steps.
    balls.push_back(w.ball(100 + 100 * i, 100 + 17 * i, 15, o));
  }
  // Applied 5 units below the centre, so the push also spins the ball and the force reaches the
  // hash through its turning too.
  w.physics.applyForce(balls[0].get(), force, -force, balls[0]->x, balls[0]->y + 5);
  for (int i = 0; i < 300; ++i) {
    if (i == 150) w.physics.setGravity(2, 9.8);
    // The paddle moves 4 units a step and turns back after about 250 of the 300 steps. Its turn
    // depends on the position read back from the physics, so that path is part of the run as well.
    if (paddle->x > 1200) w.physics.setLinearVelocity(paddle.get(), -120, 0);
    if (paddle->x < 200) w.physics.setLinearVelocity(paddle.get(), 120, 0);
    w.steps(1);
  }
  // Guards against an empty run: equal hashes would prove little if nothing had touched.
  EXPECT_FALSE(w.events.empty());
  return w.physics.stateHash();
}

TEST(PhysicsDeterminism, TheSameRunGivesTheSameHash) {
  // Every call builds its own World, so nothing carries over from one run to the next.
  const std::uint64_t first = threeHundredSteps(400);
  EXPECT_EQ(threeHundredSteps(400), first);
  EXPECT_NE(threeHundredSteps(400.01), first) << "the hash sees a small difference";
}

// ---- Drawing

struct DrawCase {
  const char* what;
  PhysicsDrawMode mode;
  bool drawn;
};

TEST(PhysicsDrawing, OutlinesOnlyInHybridAndDebugModes) {
  const DrawCase cases[] = {
      {"normal", PhysicsDrawMode::Normal, false},
      {"hybrid", PhysicsDrawMode::Hybrid, true},
      {"debug", PhysicsDrawMode::Debug, true},
  };
  for (const auto& c : cases) {
    testing_support::DisplayFixture::Target target(300, 300);
    Renderer renderer(target.sdl);
    // Cleared to black, so any colour bits in a pixel mean that something was drawn there.
    renderer.clear({0, 0, 0, 1});
    World w;
    w.box("box", 100, 100, 80, 80);
    w.physics.setDrawMode(c.mode);
    EXPECT_EQ(w.physics.drawMode(), c.mode);
    // Content at twice the size: the box from (60, 60) to (140, 140) covers pixels 120 to 280.
    w.physics.drawBodies(renderer, Affine::scale(2, 2));
    const auto pixel = [&](int x, int y) {
      // The pitch is the length of a row in bytes and may include padding, so the row is found in
      // bytes before its pixels are read as 32-bit values.
      const auto* row = static_cast<const std::uint8_t*>(target.surface->pixels) + y * target.surface->pitch;
      // The mask drops the top byte, which would otherwise let an opaque black pixel count as
      // drawn.
      return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(119, 200) != 0, c.drawn) << c.what << ": the outline, just outside the fill";
    EXPECT_EQ(pixel(200, 200) != 0, c.drawn) << c.what << ": the fill";
    // Four pixels left of the box's edge at 120, so a much thicker outline would be noticed.
    EXPECT_EQ(pixel(116, 200), 0u) << c.what << ": nothing outside";
    // In content units (100, 100) is the middle of the box, but at twice the size the box starts
    // at 120, so this pixel must stay black.
    EXPECT_EQ(pixel(100, 100), 0u) << c.what << ": drawn through the map, not in content units";
  }
}

}  // namespace
