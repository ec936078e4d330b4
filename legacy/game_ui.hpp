#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"

// A touch handler that drags a physics body with a touch joint, and the pickers of a sound file or a
// font by platform.
namespace gameUI {

struct DragOptions {
  bool center = false;  // hold the body at its own position instead of under the touch
  std::optional<double> maxForce, frequency, dampingRatio;
};

// A touch listener for an object with a body; every listener keeps its own drag. It reports every
// touch as handled. A second touch that begins on the body takes the drag over from the first; a body
// that goes while it is dragged ends the drag.
std::function<bool(const engine::TouchEvent&)> dragBody(DragOptions options = {});

struct PlatformChoice {
  std::optional<std::string> android, ios;
};

// "Android" or "iPhone OS": the desktop counts as Android unless it imitates a model whose name begins
// with "iP", as the device profile does.
std::string platformName();

// The sound of the platform's file, or none.
engine::Sound loadSoundXP(const PlatformChoice& options);
// The platform's font, else the system font.
std::string newFontXP(const PlatformChoice& options);

}  // namespace gameUI
