#pragma once
#include <string>

namespace engine {

// What every backend keeps of a loaded sound; each adds its own handles.
struct SoundData {
  explicit SoundData(std::string file) : path(std::move(file)) {}
  virtual ~SoundData() = default;
  std::string path;
};

}  // namespace engine
