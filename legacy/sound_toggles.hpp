#pragma once
#include <memory>
#include <string>

#include "engine/core/timers.hpp"
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"

namespace legacy {

// An image of two frames, one shown at a time.
class TwoFrameImage : public engine::Group {
public:
  static std::shared_ptr<TwoFrameImage> create(engine::Group& parent, const std::string& frame1,
                                               const std::string& frame2, double size);
  void setFrame(int frame);
  int frame() const { return frame_; }

private:
  TwoFrameImage() = default;
  engine::Handle<engine::Image> first_, second_;
  int frame_ = 1;
};

// The old modules' sound and music switches: a touch-down flips the switch (1 means muted), its picture
// and the master or media volume; from the touch-down until 100 ms after the touch's release, wherever it
// is released, `canStart` is 0. Neither consumes its touch.
class SoundToggles {
public:
  struct Place {
    double x, y;  // centre
    double size;  // side of the square
  };
  SoundToggles(engine::Group& parent, Place sound, Place music, engine::OwnerId owner);

  // The pictures as the switches stand.
  void showFlags();
  void attach();
  void detach();
  bool canStart() const { return canStart_; }

private:
  bool soundToggleTouch(const engine::TouchEvent& event);
  bool musicToggleTouch(const engine::TouchEvent& event);
  // Both toggles' common steps around their own flip.
  bool toggleTouch(const engine::TouchEvent& event, void (SoundToggles::*flip)());
  void flipSound();
  void flipMusic();

  engine::OwnerId owner_;
  engine::Handle<TwoFrameImage> sound_, music_;
  engine::TimerId startingTimer_;
  bool canStart_ = true;
};

}  // namespace legacy
