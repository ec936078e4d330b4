#include "engine/platform/frame_times.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// As near the process's start as the program itself can see: the loading of its statics.
const FrameTimes::Clock::time_point g_programStart = FrameTimes::Clock::now();

double msBetween(FrameTimes::Clock::time_point a, FrameTimes::Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

void FrameTimes::shown() {
  // A negative value means nothing was shown yet, so later calls change nothing.
  if (firstShownMs_ < 0) firstShownMs_ = msBetween(g_programStart, Clock::now());
}

void FrameTimes::frameEnded(double gameMs) {
  const Clock::time_point end = Clock::now();
  const double work = msBetween(started_, end) - std::chrono::duration<double, std::milli>(waited_).count();
  // The first frame is the start-up's: the first-shown figure tells of it.
  if (any_) {
    const double gap = msBetween(lastEnd_, end);
    work_.push_back(static_cast<float>(work));
    if (work > longestWork_) longestWork_ = work, longestWorkAt_ = gameMs;
    if (gap > longestGap_) longestGap_ = gap, longestGapAt_ = gameMs;
    if (work > kOverrunMs || gap > kLateMs)
      write_("frame at " + fixed(gameMs) + " ms took " + fixed(work) + " ms, " + fixed(gap) + " ms after the one before\n");
  }
  any_ = true;
  lastEnd_ = end;
}

std::string FrameTimes::summary() const {
  std::string s = "frame times: " + std::to_string(work_.size()) + " frames after the first";
  if (!work_.empty()) {
    std::vector<float> sorted = work_;
    // An even count gives the upper middle: of 4 frames, index 2. Partial sorting reorders, hence
    // the copy.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    s += ", work median " + fixed(*middle) + " ms, longest " + fixed(longestWork_) + " ms (at " + fixed(longestWorkAt_) +
         " ms); longest gap " + fixed(longestGap_) + " ms (at " + fixed(longestGapAt_) + " ms)";
  }
  if (firstShownMs_ >= 0) s += "; first frame shown " + fixed(firstShownMs_) + " ms after start";
  return s + "\n";
}

}  // namespace engine
