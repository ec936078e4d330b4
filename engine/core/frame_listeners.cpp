/*
 * Calls the registered handlers once per run(), in the order they were added, since ids only rise
 * and the map is sorted by id.
 */
#include "engine/core/frame_listeners.hpp"

#include <vector>

namespace engine {

ListenerId FrameListeners::add(std::function<void()> fn, OwnerId owner) {
  const std::uint64_t id = nextId_++;
  listeners_.emplace(id, Listener{std::move(fn), owner});
  return ListenerId{id};
}

void FrameListeners::remove(ListenerId id) { listeners_.erase(id.value); }

void FrameListeners::removeOwner(OwnerId owner) {
  std::erase_if(listeners_, [owner](const auto& e) { return e.second.owner == owner; });
}

void FrameListeners::run() {
  if (listeners_.empty()) return;
  const std::uint64_t last = nextId_;
  // Handlers may add or remove entries, so the walk uses a copy of the ids and looks each one up
  // again. With ids 1, 2 and 3, if 1 removes 2, the lookup of 2 fails and 3 is called next.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, l] : listeners_)
    if (id < last) ids.push_back(id);
  for (std::uint64_t id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    auto fn = it->second.fn;  // the handler may remove itself
    fn();
  }
}

}  // namespace engine
