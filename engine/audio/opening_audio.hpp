#pragma once
#include <functional>
#include <memory>

#include "engine/audio/audio.hpp"

namespace engine {

// An audio device can take a tenth of a second and more to open. This audio has `open` run on a thread of its own
// and waits for it only when something needs the device: the frames go on meanwhile, and sounds loaded before it
// is open are handles that take their data from it once it is (a missing file is told at once).
std::unique_ptr<Audio> openInBackground(std::function<std::unique_ptr<Audio>()> open);

}  // namespace engine
