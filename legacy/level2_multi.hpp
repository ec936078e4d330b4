#pragma once
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene.hpp"
#include "legacy/multitouch.hpp"
#include "legacy/sound_toggles.hpp"

namespace legacy {

// "level2_multi": level 2 in a plainer form, with a tray of three pieces that the fingers move. A piece
// that stands outside the tray when a shot is let go becomes a solid, fully bouncy obstacle. The credits
// go by time; the physics draws every body's outline over the images.
class Level2Multi : public engine::Scene {
public:
  static constexpr int kMaxTime = 10;    // seconds of the credits rule
  static constexpr int kMaxBounce = 1;   // most bounces that still double the credits
  static constexpr int kBounceLimit = 10;
  static constexpr double kFuerza = 2;   // multiplier of the launch force

  enum Piece { Square, Triangle, Column };

  // 100 a second left of the ten, doubled for at most one bounce; never less than nothing.
  static long long creditsFor(int seconds, int bounces);

  Level2Multi();

  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

  engine::Sprite* food() const { return food_.get(); }
  engine::Image* piece(Piece p) const { return pieces_[p].get(); }
  int bounceCount() const { return bounceCount_; }
  int resetting() const { return resetting_; }
  int canShoot() const { return canShoot_; }
  engine::Text* livesText() const { return livesText_.get(); }

  // Where a piece's centre stands: in the tray, or outside it (on the tray's right edge line above its
  // bottom, neither).
  static bool inTray(const engine::DisplayObject& piece);
  static bool outsideTray(const engine::DisplayObject& piece);

  // The triangle's body about its centre, at the size it takes outside the tray: the right angle at the
  // bottom right.
  static std::span<const engine::Point> triangleOutline();

private:
  void makePieces(engine::Group& view);
  void makeFood(engine::Group& view);
  void attachHandlers();
  void addBodies();
  void initVars();
  void onStart();
  bool cueShot(const engine::TouchEvent& event);
  void aimAt(const engine::TouchEvent& event);
  void launch(const engine::TouchEvent& event);
  void solidifyPieces();
  double launchFactor() const;
  void newTrailGroup(engine::Handle<engine::Group>& group);
  void dropTrailDot();
  void maketrail();
  void onCollision(const engine::Contact& contact);
  bool tapToReset(const engine::TouchEvent& event);
  // The attempt ends, with a life taken or not: onDeath 100 ms later.
  void loseLife(bool takeLife = true);
  void onDeath();
  void showLivesText();
  bool multitouchGesture(const multitouch::GestureEvent& event);
  void sizePieces();
  void restFood();
  void removeAim();
  void handOff(const std::string& scene);
  void play(const engine::Sound& sound) const;
  void clean();

  double w_, h_;
  engine::Group* view_ = nullptr;
  engine::Handle<engine::Image> background_, finishCircle_, piecesArea_, targetRing_;
  engine::Handle<engine::Rect> floorSensor_, hangingPillar_, foodTouchBox_;
  std::array<engine::Handle<engine::Image>, 3> pieces_;
  engine::Handle<engine::Sprite> food_;
  engine::Handle<engine::Group> trailGroup_, trailGroup2_;
  engine::Handle<engine::Text> levelText_, livesText_;
  engine::Handle<engine::Line> myLine_;
  engine::Handle<engine::Circle> myCirc_;
  std::unique_ptr<SoundToggles> toggles_;
  double foodStartX_ = 0, foodStartY_ = 0;

  int canShoot_ = 0, resetting_ = 0, bounceReset_ = 0, bounceCount_ = 0, trailSwitch_ = 1;
  std::optional<int> aimTouch_;  // the touch that holds the food's focus
  bool handingOff_ = false;
  engine::TimerId countUpTimer_, trailTimer_, deathTimer_;
  engine::ListenerId startRotation_;
  engine::CollisionListenerId collisionListener_;
  engine::Sound tapSound_, bounceSound_, stretchSound_, shotSound_, awwSound_;
};

}  // namespace legacy
