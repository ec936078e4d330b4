#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene.hpp"
#include "play/level_params.hpp"
#include "play/mechanism.hpp"
#include "play/scenery.hpp"
#include "shell/buttons.hpp"
#include "shell/scene_protocols.hpp"
#include "shell/sfx.hpp"
#include "sheets/sheet_module.hpp"

namespace play {

// The flags and counters of one attempt.
struct Attempt {
  int canShoot = 0;
  int bounceCount = 0;
  int bounceReset = 0;
  int resetting = 0;
  int _stars = 0;
  int _ale = 0;  // the bonus roll, 1 to 10: 7 doubles the credits
  int TrailSwitch = 1;  // which trail group gets this attempt's dots: 1 trailGroup, 2 trailGroup2
};

// The credits of a won attempt: by its stars, doubled on a bonus roll of 7.
long long creditsFor(int stars, int ale);

// The slingshot play of one level, shared by every level. A level is three things:
//  - its parameters (LevelParams): the numbers and the layout that many levels set;
//  - the parts it lists with setMechanisms() (doors, a carousel, decoys, a hidden morp...);
//  - for rules and values of its own, a class of its own that overrides the hooks below.
// The handlers are the scene's alone and none is overridden: at each point written beside a hook, a handler
// runs the level's parts, in the order of their list, and then the level's hook. No level calls a base
// handler, or needs to know when. docs/architecture.md ("A level") shows a level made this way.
class LevelScene : public engine::Scene, public shell::Resumable {
public:
  explicit LevelScene(LevelParams params);

  void create(engine::Group& view, const engine::ValueMap& params) final;
  void show(engine::Phase phase, const engine::ValueMap& params) final;
  void hide(engine::Phase phase) final;
  void destroy() final;
  void resumeGame(const std::string& action) final;

  void initVars();
  void onStart();
  void countUpTick();
  void startCountUp();
  void saveAndGoToMenu();
  void pauseButtonPress();
  void menuButtonPress();
  void clean();

  bool cueShot(const engine::TouchEvent& event);
  void maketrail();
  void onCollision(const engine::Contact& contact);
  void onDeath();
  void borra1();
  void borra2();

  static double distanceBetween(engine::Point a, engine::Point b);
  // Whether either object of the contact has this name.
  static bool names(const engine::Contact& contact, const std::string& myName);

  const Frame& frame() const { return frame_; }
  const Attempt& attempt() const { return attempt_; }
  // One of the level's walls by its own name ("bounceWall"). A name it does not make logs an error (which
  // fails a test) and gives an empty handle.
  engine::Handle<engine::Rect> wall(const std::string& name) const;

  // ---- What a level's parts work with
  const engine::Handle<engine::Sprite>& creatureHandle() const { return finishCircle; }
  // A creature besides the morp, made in made(Piece::Creature); its body is added right after the morp's.
  void addCreature(const engine::Handle<engine::Sprite>& creature, const engine::BodyOptions& body);
  // The rest of the flight draws no more dots; the off-frame test goes on.
  void stopTrailDots();

protected:
  // The level's parts, in the order the scene runs them; set once, by the level's constructor.
  void setMechanisms(std::vector<Mechanism*> mechanisms) { mechanisms_ = std::move(mechanisms); }

  // ---- Hooks, each at one point of the handlers, after the parts' step there (where they have one)
  // create: right after a piece of the layout has been made into the view.
  virtual void made(Piece piece, engine::Group& view) {
    (void)piece;
    (void)view;
  }
  // initVars, first, on every show: the level's own values for the visit.
  virtual void newVisit() {}
  // initVars, last: what moves sets off.
  virtual void start() {}
  // show "did", last: the entry transition has ended.
  virtual void shown() {}
  // Once a frame from show "will" until clean.
  virtual void eachFrame() {}
  // onCollision, first: every contact of the food, in either phase, before any rule.
  virtual void contact(const engine::Contact& contact) { (void)contact; }
  // A "began" contact, first of the rules: the creatures' rules. The morp's win, by default.
  virtual void creatureRule(const engine::Contact& contact);
  // onDeath with lives left, once the coins are shown again and the stars are reset, before the food goes back.
  virtual void lostLife() {}
  // onDeath with lives left: the sound of the next attempt.
  virtual void attemptSound();
  // The newer variant's onStart: the level's rising wall.
  virtual void riseWall() {}
  // onStart, on every show: the level's own start, before the bonus label's fade.
  virtual void levelStart() {}
  // borra1: the creature that goes on to its after-meal sequence. The morp, by default.
  virtual engine::Sprite* mealCreature() const { return finishCircle.get(); }
  // destroy, last: what the level made of its own goes.
  virtual void remove() {}
  // The launch force per unit of pull.
  virtual double launchFactor() const;

  // ---- Values that a single level has otherwise; each hook gives every other level's
  // create, first: whether the level switches multi-touch on (one that does not leaves it as it was).
  virtual bool multitouch() const { return true; }
  // Whether a contact counts as a bounce: one with a wall drawn as "bounce-wall".
  virtual bool isCountedWall(const engine::Contact& contact) const { return names(contact, "bounce-wall"); }
  // How far the food may fly out of the frame, as a share of its size, before the attempt is lost.
  virtual double offFrameMargin() const { return 0.1; }
  // Whether the device is an iPad, where the aiming line is narrow: by the model's name.
  virtual bool isIpad() const;
  // The target ring's fade at the release.
  virtual double ringFadeOutMs() const { return 100; }
  // The food's fade back in after a lost life.
  virtual double foodFadeInMs() const { return 1000; }
  // Whether the morp's and the floor sensor's bodies take the wall filter; else the engine's default one.
  virtual bool sensorsTakeWallFilter() const { return true; }
  // The body of coin1, coin2 or coin3.
  virtual engine::BodyType coinBody(int number) const {
    (void)number;
    return engine::BodyType::Static;
  }
  // The right tree's centre.
  virtual engine::Point arboldPlace() const;
  // How much of _yDif the ground's foot is raised by.
  virtual double groundYDifShare() const { return 1; }
  // The pause button's centre; the menu button and the level's label stand by it.
  virtual engine::Point pauseButtonPlace() const;
  // The anchor of the lives text and its shadow.
  virtual engine::Point livesTextAnchor() const { return {0.5, 0.5}; }

  // ---- What a level's rules work with
  // The win at a contact with `creature`: credits, the eating sequence, the hand-off to "win".
  void finishRule(engine::Sprite* creature);
  void rollBonus();
  // A morp like the level's own, waiting at `place` (its name and alpha are the caller's), and its body.
  std::shared_ptr<engine::Sprite> newMorp(engine::Group& view, engine::Point place) const;
  engine::BodyOptions morpBody() const;
  // The grow sound, and the food's sound once it has played to its end.
  void playGrowThenFoodSound();

  engine::Sprite* creature() const { return finishCircle.get(); }
  engine::Sprite* foodSprite() const { return food.get(); }
  // coin1, coin2 or coin3.
  const engine::Handle<engine::Sprite>& coin(int number) const { return coins_[number - 1]; }

  static engine::TweenOptions over(double ms, std::function<void()> onComplete = nullptr);

private:
  // A change of scene by the level itself; refused once the level is being left.
  void handOff(const std::string& scene);
  bool isLeaving() const;

  void makePiece(Piece piece, engine::Group& view);
  void makeCreature(engine::Group& view);
  void makeFloorSensor(engine::Group& view);
  void makeWalls(engine::Group& view);
  void makeFood(engine::Group& view);
  void makeBonusLabel();
  void makeTargetRing(engine::Group& view);
  void makeCoins(engine::Group& view);
  void makeGround(engine::Group& view);
  void makeControls(engine::Group& view);
  void makeLevelLabel(engine::Group& view);
  void makeLivesText();

  void addBodies();
  void addWallBodies();
  // The error of a wall name the level does not make: level N has no wall "name".
  std::string noWall(const std::string& wallName) const;
  void addCollisionListener();
  void removeCollisionListener();
  void startClock();
  void cancelClock();
  void fadeBonusLabel();

  void coinRule(const engine::Contact& contact);
  void countedWallRule(const engine::Contact& contact);
  void floorRule(const engine::Contact& contact);

  void flipTrailGroups(engine::Group* parent);
  static std::shared_ptr<engine::Group> newTrailGroup(engine::Group* parent, const std::string& name);
  void aimAt(const engine::TouchEvent& event);
  void launch(const engine::TouchEvent& event);
  double aimLineWidth() const;
  void dropTrailDot();
  engine::Group* currentTrailGroup() const;
  void removeAim();
  // Every death path: onDeath 100 ms later.
  void loseLife(bool takeLife = true);
  void giveBackPendingLife();

  LevelParams params_;
  std::vector<Mechanism*> mechanisms_;
  Frame frame_;
  Attempt attempt_;

  Scenery scenery_;
  engine::Handle<engine::Sprite> finishCircle, food;
  struct ExtraCreature {
    engine::Handle<engine::Sprite> sprite;
    engine::BodyOptions body;
  };
  std::vector<ExtraCreature> extraCreatures_;
  engine::Handle<engine::Rect> floorSensor;
  std::vector<Wall> wallPlans_;
  std::vector<engine::Handle<engine::Rect>> walls_;
  engine::Handle<engine::Image> bonusLabel, targetRing, ground, livesCounter, levelLabel;
  std::array<engine::Handle<engine::Sprite>, 3> coins_;  // coin1, coin2, coin3
  engine::Handle<buttons::Button> pauseButton, menuButton;
  engine::Handle<engine::Group> trailGroup, trailGroup2;
  engine::Handle<engine::Text> livesText, livesTextShadow;
  engine::Handle<engine::Line> myLine;
  engine::Handle<engine::Circle> myCirc;
  double foodStartX = 0, foodStartY = 0;

  const sheets::SheetModule* sheetInfo2 = nullptr;
  std::shared_ptr<engine::ImageSheet> myImageSheet2;
  engine::Sound comida;

  engine::TimerId countUpTimer, pendingCountUp, trailTimer, deathTimer, borra1Timer, borra2Timer;
  engine::ListenerId startRotation, moversHandler;
  engine::CollisionListenerId collisionListener;
  bool isFocus = false;
  bool trailDots_ = true;

  bool pendingDeathTookLife_ = false;
  bool cleaned_ = false;
  bool onScreen_ = false;  // the entry transition has ended: the lives text may show
  bool handingOff_ = false;
  // Lets a sound's completion, which may come after the level is gone, know whether it still is.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace play
