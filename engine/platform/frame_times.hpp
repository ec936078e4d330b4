#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The wall time of each frame, for the debug log: a line for every frame that overran, and a summary at the
// end of the run. A frame's work runs from its input to the end of its present, less the wait for its time to
// be shown; its gap is the time since the previous frame's present, which is what a player sees.
class FrameTimes {
public:
  using Clock = std::chrono::steady_clock;
  // A frame's work overruns the 30 frames a second's budget; a gap, that budget with some room for the pacing.
  static constexpr double kOverrunMs = 1000.0 / 30, kLateMs = 40;

  explicit FrameTimes(std::function<void(std::string_view)> write) : write_(std::move(write)) {}

  void frameStarted() {
    started_ = Clock::now();
    waited_ = Clock::duration::zero();
  }
  // Around a wait that is not the frame's work (the window's pacing).
  void pause() { pausedAt_ = Clock::now(); }
  void resume() { waited_ += Clock::now() - pausedAt_; }
  // Each time a frame is shown: drawn headless, presented in a window. The first is the end of the start-up.
  void shown();
  // After the present; `gameMs` is the frame's time on the game's clock.
  void frameEnded(double gameMs);
  // "N frames after the first, work median … longest …; longest gap …; first frame shown … after start".
  std::string summary() const;

private:
  std::function<void(std::string_view)> write_;
  Clock::time_point started_, lastEnd_, pausedAt_;
  Clock::duration waited_{};
  bool any_ = false;
  std::vector<float> work_;
  double longestWork_ = 0, longestWorkAt_ = 0;
  double longestGap_ = 0, longestGapAt_ = 0;
  double firstShownMs_ = -1;
};

}  // namespace engine
