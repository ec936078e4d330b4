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

// The slingshot play of one level, shared by every level: a level gives its parameters and walls, and
// adds its own rules by overriding the hooks and handlers below (calling the base version).
class LevelScene : public engine::Scene, public shell::Resumable {
public:
  explicit LevelScene(LevelParams params);

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;
  void resumeGame(const std::string& action) override;

  virtual void initVars();
  virtual void onStart();
  void countUpTick();
  void startCountUp();
  virtual void saveAndGoToMenu();
  virtual void pauseButtonPress();
  virtual void menuButtonPress();
  virtual void clean();

  virtual bool cueShot(const engine::TouchEvent& event);
  void maketrail();
  virtual void onCollision(const engine::Contact& contact);
  virtual void onDeath();
  virtual void borra1();
  virtual void borra2();

  static double distanceBetween(engine::Point a, engine::Point b);

  const LevelParams& params() const { return params_; }
  const Frame& frame() const { return frame_; }
  const Attempt& attempt() const { return attempt_; }
  // One of the level's walls by its own name ("bounceWall"); empty when it has none of that name.
  engine::Handle<engine::Rect> wall(const std::string& name) const;

protected:
  // A level with moving parts: the movers' start velocities, at the end of initVars.
  virtual void startMovers() {}
  // A level with moving parts: its per-frame handler (see LevelParams::moversAt).
  virtual void updateMovers() {}
  // The newer variant's rising wall, started by onStart.
  virtual void riseWall() {}
  // onDeath with lives left: the sound of the next attempt.
  virtual void attemptSound() { sfx::playEffect(comida); }
  // The launch force per unit of pull.
  virtual double launchFactor() const;

  // The contact rules, for a level's own onCollision to compose.
  void finishRule();
  void coinRule(const engine::Contact& contact);
  void countedWallRule(const engine::Contact& contact);
  void floorRule(const engine::Contact& contact);
  static bool names(const engine::Contact& contact, const std::string& myName);
  bool isCountedWall(const engine::Contact& contact) const;

  static engine::TweenOptions over(double ms, std::function<void()> onComplete = nullptr);
  // A change of scene by the level itself; refused once the level is being left.
  void handOff(const std::string& scene);
  bool isLeaving() const;

  LevelParams params_;
  Frame frame_;
  Attempt attempt_;

  Scenery scenery_;
  engine::Handle<engine::Sprite> finishCircle, food;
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

private:
  void makeCreature(engine::Group& view);
  void makeFloorSensor(engine::Group& view);
  void makeWalls(engine::Group& view);
  void makeFood(engine::Group& view);
  void makeBonusLabel();
  void makeTargetRing(engine::Group& view);
  void makeCoins(engine::Group& view);
  void makeGround(engine::Group& view);
  void makeControls(engine::Group& view);
  void makeLivesText();

  void addBodies();
  void addCollisionListener();
  void removeCollisionListener();
  void addMovers();
  void startClock();
  void cancelClock();
  void fadeBonusLabel();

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

  bool pendingDeathTookLife_ = false;
  bool cleaned_ = false;
  bool handingOff_ = false;
  // Lets a sound's completion, which may come after the level is gone, know whether it still is.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace play
