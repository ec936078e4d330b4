#pragma once
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/core/frame_listeners.hpp"
#include "engine/core/tweens.hpp"
#include "engine/display/shapes.hpp"
#include "legacy/screen_changer.hpp"

namespace legacy {

// "wingame": the oldest end-of-game screen. A flashing "You've Won!" on black that turns with the device;
// it records the furthest level and sends it to the game network; a touch leads to the menu.
class Wingame final : public ScreenModule {
public:
  Wingame();
  ~Wingame() override;

  std::shared_ptr<engine::Group> newScreen() override;
  void clean() override;

  // The angle wingame last took from the device, kept from one visit to the next.
  static double lastRotation();
  static void resetLastRotation();  // tests: a fresh run

private:
  void followOrientation();
  void turnWithDevice(double angle);
  bool menuTouch(const engine::TouchEvent& event);
  void flashTitle();

  double w_, h_;
  std::shared_ptr<engine::Group> group_;
  engine::Handle<engine::Rect> background_;
  engine::Handle<engine::Text> title_, nextLevelText_;
  double currentRotation_ = 0;
  engine::TweenId orientationTrans_;
  engine::TimerId colorTimer_;
  engine::ListenerId followHandler_;
  int orientationListener_ = 0;
  engine::Sound tapSound_;
};

}  // namespace legacy
