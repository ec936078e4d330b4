/*
 * Builds image buttons from a normal image and optional pressed and locked ones, and turns touches
 * into callback calls. Button::create makes the images and ties the touch listener to handle,
 * which swaps the visible image and runs the callbacks. isFocus links the phases of one touch:
 * Began sets it, and Moved, Ended and Cancelled change nothing without it. newButton puts the
 * result on the stage, and newImageButton then hands it on to a view with file names built from
 * one stem.
 */
#include "shell/buttons.hpp"

#include "engine/platform/runtime.hpp"

namespace buttons {
namespace {

std::shared_ptr<engine::Image> makeImage(const std::string& file, const ButtonOptions& o, engine::Group& parent) {
  auto& d = engine::runtime().display();
  // The test is for presence: one of width and height alone is ignored, and the image takes its
  // natural size.
  auto img = o.width && o.height ? d.newImage(&parent, file, *o.width, *o.height) : d.newImage(&parent, file);
  img->x = img->y = 0;
  return img;
}

}  // namespace

std::shared_ptr<Button> Button::create(const ButtonOptions& o) {
  // The constructor is private, so std::make_shared could not call it; plain new inside the class
  // can.
  auto b = std::shared_ptr<Button>(new Button());
  b->isLocked = o.isLocked;
  auto def = makeImage(o.defaultFile, o, *b);
  b->default_ = def;
  if (o.over) {
    auto over = makeImage(*o.over, o, *b);
    over->isVisible = false;
    b->over_ = over;
  }
  if (o.locked) {
    auto locked = makeImage(*o.locked, o, *b);
    b->locked_ = locked;
    // With a locked image, one of it and the normal image starts visible. Without one, the normal
    // image stays on show even when the button starts locked.
    if (b->isLocked) {
      def->isVisible = false;
    } else {
      locked->isVisible = false;
    }
  }
  b->_onPress = o.onPress;
  b->_onRelease = o.onRelease;
  b->_onEvent = o.onEvent;
  // The listener is stored in the button itself. A shared pointer captured here would make the
  // button own itself and never be freed.
  std::weak_ptr<Button> weak = b;
  b->touch = [weak](const engine::TouchEvent& e) {
    // The locked pointer keeps the button alive until handle returns, even if a callback drops the
    // last other owner.
    auto self = weak.lock();
    return self ? self->handle(e) : true;
  };
  if (o.x) b->x = *o.x;
  if (o.y) b->y = *o.y;
  b->_id = o.id;
  return b;
}

void Button::lock() {
  isLocked = true;
  // Without a locked image the look stays as it is and only the touch handling changes.
  if (auto* l = locked_.get()) {
    l->isVisible = true;
    if (auto* d = default_.get()) d->isVisible = false;
  }
}

void Button::unlock() {
  isLocked = false;
  if (auto* l = locked_.get()) l->isVisible = false;
  if (auto* d = default_.get()) d->isVisible = true;
}

// The button's rectangle in content coordinates, edges included.
bool Button::inside(const engine::TouchEvent& e) const {
  // With bounds from 150 to 250, a touch at x = 250 is inside and one at 251 is not.
  const Bounds b = contentBounds();
  return e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
}

bool Button::handle(const engine::TouchEvent& e) {
  auto& input = engine::runtime().input();
  auto* over = over_.get();
  auto* def = default_.get();
  if (isLocked) {
    // A touch held when the button was locked is still finished.
    if (isFocus && (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled)) {
      if (over) over->isVisible = false;
      input.releaseFocus(e.id);
      isFocus = false;
    }
    return true;
  }
  // Stays true when the phase has no callback, so a button without one still consumes the touch.
  bool result = true;
  auto callTouch = [&](const TouchCallback& cb) {
    if (cb) result = cb(e);
  };
  auto callEvent = [&](const char* phase) {
    // Calling an empty std::function throws, so callers test _onEvent first.
    result = _onEvent(ButtonEvent{phase, _id});
  };
  switch (e.phase) {
    case engine::TouchPhase::Began: {
      if (over) {
        if (def) def->isVisible = false;
        over->isVisible = true;
      }
      auto keep = std::static_pointer_cast<Button>(shared_from_this());
      if (_onEvent)
        callEvent("press");
      else
        callTouch(_onPress);
      // The callback may have left the scene and removed the button; a removed button takes no focus.
      if (!isRemoved()) {
        input.setFocus(keep, e.id);
        isFocus = true;
      }
      return result;
    }
    case engine::TouchPhase::Moved:
      if (!isFocus) return true;
      if (over) {
        // Sliding off shows the normal image and sliding back the pressed one. Focus is kept
        // meanwhile, so a finger that returns can still release the button.
        const bool in = inside(e);
        over->isVisible = in;
        if (def) def->isVisible = !in;
      }
      return true;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!isFocus) return true;
      if (over) {
        if (def) def->isVisible = true;
        over->isVisible = false;
      }
      // A cancelled touch or one lifted outside ends without a release callback, but the look and
      // the focus are still restored.
      if (e.phase == engine::TouchPhase::Ended && inside(e)) {
        if (_onEvent)
          callEvent("release");
        else
          callTouch(_onRelease);
      }
      input.releaseFocus(e.id);
      isFocus = false;
      return result;
    }
  }
  return result;
}

std::shared_ptr<Button> newButton(const ButtonOptions& options) {
  auto b = Button::create(options);
  engine::runtime().display().stage().insert(b);
  return b;
}

std::shared_ptr<Button> newImageButton(engine::Group& view, const std::string& stem, double width, double height,
                                       double x, double y, double scale, TouchCallback onPress, bool lockable) {
  ButtonOptions o;
  o.defaultFile = stem + ".png";
  // The stem "play" gives "play.png", "play_on.png" and, when lockable, "play_locked.png".
  o.over = stem + "_on.png";
  if (lockable) o.locked = stem + "_locked.png";
  o.width = width;
  o.height = height;
  o.x = x;
  o.y = y;
  o.onPress = std::move(onPress);
  auto button = newButton(o);
  // newButton left the button on the stage; this puts it into the view it belongs to.
  view.insert(button);
  button->xScale = button->yScale = scale;
  button->name = stem;
  return button;
}

}  // namespace buttons
