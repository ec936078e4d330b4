#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "engine/input/input.hpp"

namespace screens {

// An on/off switch drawn from "onoff_sheet.png": a strip with "ON" and "OFF" that slides, seen through the
// opening of "switch_mask.png", under a frame, with a handle on top. A tap flips it; a drag sets it by the
// side the handle is let go on.
class OnOffSwitch : public engine::Group {
public:
  using ReleaseCallback = std::function<void(OnOffSwitch&)>;

  struct Options {
    double left = 0, top = 0;  // the top-left corner, in the parent
    std::string id;            // also the group's name
    bool initialSwitchState = true;
    ReleaseCallback onRelease;  // after every touch that ends, with the state already set
  };

  static constexpr double kSlideMs = 150;

  static std::shared_ptr<OnOffSwitch> create(engine::Group& parent, const Options& options);

  bool isOn() const { return isOn_; }
  // The new state holds at once; with animation only the picture slides there.
  void setState(bool on, bool animated);

  // Where the handle's centre is, in the switch's own units from its left edge.
  double handleX() const;
  static double handleX(bool on);

private:
  OnOffSwitch() = default;
  static double stripX(double handleCentre);
  bool handleTouch(const engine::TouchEvent& e);
  void place(double handleCentre);
  void showPressed(bool pressed);
  void stopSliding();

  std::vector<engine::Handle<engine::Sprite>> strips_;  // one per band of the mask
  engine::Handle<engine::Sprite> handle_;
  ReleaseCallback onRelease_;
  bool isOn_ = true;
  bool pressed_ = false;
  bool dragged_ = false;
  double grabX_ = 0;
};

}  // namespace screens
