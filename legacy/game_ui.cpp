/*
 * Builds a touch listener that pulls a physics body along by a touch joint, and picks a sound or
 * font by platform. Each listener carries a Drag: a touch that begins fills it, later events of
 * that touch move the joint's target, and its end or the loss of the body clears it.
 */
#include "legacy/game_ui.hpp"

#include <memory>

#include "engine/platform/system_font.hpp"
#include "engine/platform/dialogs.hpp"
#include "engine/platform/runtime.hpp"

namespace gameUI {
namespace {

struct Drag {
  bool isFocus = false;
  int touchId = 0;
  engine::JointId tempJoint;
  std::weak_ptr<engine::DisplayObject> object;
};

// Also used when the body has already gone. With isFocus cleared, the listener ignores moves until
// a new touch begins.
void endDrag(Drag& drag) {
  auto& rt = engine::runtime();
  rt.physics().removeJoint(drag.tempJoint);
  drag.tempJoint = {};
  if (drag.isFocus) rt.input().releaseFocus(drag.touchId);
  drag.isFocus = false;
}

void beginDrag(Drag& drag, const engine::TouchEvent& event, const DragOptions& options) {
  auto object = event.target.lock();
  if (!object) return;
  auto& rt = engine::runtime();
  // The first touch lets go, so that no joint of it stays behind.
  if (drag.isFocus) endDrag(drag);
  rt.input().setFocus(object, event.id);
  drag.isFocus = true;
  drag.touchId = event.id;
  drag.object = object;
  const double x = options.center ? object->x : event.x, y = options.center ? object->y : event.y;
  drag.tempJoint = rt.physics().newTouchJoint(object.get(), x, y);
  rt.physics().setTouchJointOptions(
      drag.tempJoint, {.maxForce = options.maxForce, .frequency = options.frequency, .dampingRatio = options.dampingRatio});
}

}  // namespace

std::function<bool(const engine::TouchEvent&)> dragBody(DragOptions options) {
  // Shared, because copying a std::function copies its captures: with a plain Drag each copy would
  // track a drag of its own.
  auto drag = std::make_shared<Drag>();
  return [drag, options](const engine::TouchEvent& event) {
    using engine::TouchPhase;
    if (event.phase == TouchPhase::Began) {
      beginDrag(*drag, event, options);
      return true;
    }
    // A touch whose drag another has taken over stops here, so lifting it leaves the newer joint
    // alone.
    if (!drag->isFocus || event.id != drag->touchId) return true;
    auto& physics = engine::runtime().physics();
    // The body went (and its joint with it): the drag is over.
    if (!physics.hasJoint(drag->tempJoint) || !physics.hasBody(drag->object.lock().get())) {
      endDrag(*drag);
      return true;
    }
    if (event.phase == TouchPhase::Moved)
      physics.setTouchJointTarget(drag->tempJoint, event.x, event.y);
    else
      endDrag(*drag);
    return true;
  };
}

std::string platformName() {
  return engine::runtime().device().modelName.rfind("iP", 0) == 0 ? "iPhone OS" : "Android";
}

engine::Sound loadSoundXP(const PlatformChoice& options) {
  auto& rt = engine::runtime();
  // Android without a file of its own falls through to the ios one; the other platform doesn't
  // take the android file.
  if (platformName() == "Android" && options.android) return rt.audio().loadSound(rt.resources().path(*options.android));
  if (options.ios) return rt.audio().loadSound(rt.resources().path(*options.ios));
  return nullptr;
}

std::string newFontXP(const PlatformChoice& options) {
  if (platformName() == "Android" && options.android) return *options.android;
  if (options.ios) return *options.ios;
  return engine::systemFont();
}

}  // namespace gameUI
