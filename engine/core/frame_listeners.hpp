#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/clock.hpp"

namespace engine {

struct ListenerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Per-frame handlers; adding or removing one from inside a handler takes effect from the next frame
// (a removed one is not called again even in this frame).
class FrameListeners {
public:
  ListenerId add(std::function<void()> fn, OwnerId owner = kNoOwner);
  void remove(ListenerId id);
  void removeOwner(OwnerId owner);
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  void run();

private:
  struct Listener {
    std::function<void()> fn;
    OwnerId owner;
  };
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Listener> listeners_;
};

}  // namespace engine
