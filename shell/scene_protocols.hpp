#pragma once
#include <string>

// What an overlay calls on the scene it lies over when it closes.
namespace shell {

// Every level: the pause overlay hands it the scene variable "pauseAction".
class Resumable {
public:
  virtual ~Resumable() = default;
  virtual void resumeGame(const std::string& action) = 0;
};

}  // namespace shell
