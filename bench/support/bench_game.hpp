#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/runtime.hpp"

namespace bench_support {

// The real game, in-process on the headless backend at the design size (1425 x 900) or on a screen of the given
// size (the content area by the game's own rule), with a scratch documents folder that holds lives enough for any
// number of shots. Frames are drawn as a window would.
class BenchGame {
public:
  explicit BenchGame(std::optional<std::pair<int, int>> screen = std::nullopt);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  engine::Runtime& rt() { return *rt_; }
  void frame() { rt_->frame(); }
  void runFrames(int count);

  // Goes to the scene and runs until its transition has ended.
  void enter(const std::string& scene);
  // A level, entered as the menu enters it, once its rising wall is up and the food shows.
  void enterLevel(int number);
  // Keeps a food in the air: whenever the level can shoot, the food is pulled down and let go, so that it
  // flies straight up, falls back past the floor, and the next attempt starts.
  void shootWhenReady();

private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> rt_;
};

}  // namespace bench_support
