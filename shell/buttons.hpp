#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "engine/core/value.hpp"

namespace buttons {

// What onEvent gets: "press" or "release", and the button's id when it has one.
struct ButtonEvent {
  std::string phase;
  engine::Value id;
};

// Callbacks return whether they consumed the touch; one that returns nothing counts as not consuming.
using TouchCallback = std::function<bool(const engine::TouchEvent&)>;
using EventCallback = std::function<bool(const ButtonEvent&)>;

struct ButtonOptions {
  std::string defaultFile;  // the normal look (always given)
  std::optional<std::string> over;
  std::optional<std::string> locked;
  std::optional<double> width, height;  // both, or the images' natural sizes
  std::optional<double> x, y;
  engine::Value id;
  bool isLocked = false;
  TouchCallback onPress, onRelease;
  EventCallback onEvent;  // replaces onPress and onRelease
};

// An image button: a group of its normal, pressed and locked images, centred on its origin.
class Button : public engine::Group {
public:
  static std::shared_ptr<Button> create(const ButtonOptions& options);

  bool isLocked = false;  // a direct write changes only the touch handling
  bool isFocus = false;
  engine::Value _id;

  void lock();
  void unlock();

  engine::Image* defaultImage() const { return default_.get(); }
  engine::Image* overImage() const { return over_.get(); }
  engine::Image* lockedImage() const { return locked_.get(); }

private:
  Button() = default;
  bool handle(const engine::TouchEvent& e);
  bool inside(const engine::TouchEvent& e) const;

  engine::Handle<engine::Image> default_, over_, locked_;
  TouchCallback _onPress, _onRelease;
  EventCallback _onEvent;
};

// Made at the top of the stage; the caller inserts it where it belongs.
std::shared_ptr<Button> newButton(const ButtonOptions& options);

// The game's usual button: "STEM.png", pressed "STEM_on.png" (locked "STEM_locked.png" when lockable),
// centred at (x, y) in the view, scaled about its centre by `scale`, named STEM.
std::shared_ptr<Button> newImageButton(engine::Group& view, const std::string& stem, double width, double height,
                                       double x, double y, double scale, TouchCallback onPress,
                                       bool lockable = false);

}  // namespace buttons
