#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The calendar time the game sees: the real clock, or a time set by --today or a test, which then stands
// still (a run stays deterministic) until it is set or moved again.
class WallClock {
public:
  std::int64_t nowSeconds() const;  // since the epoch
  // Today as the locale's short date, strftime's "%x" (the app chooses the LC_TIME locale at start-up).
  std::string todayText() const;

  // "YYYY-MM-DD", a real day; false leaves the clock as it was.
  bool setToday(std::string_view date);
  void setNow(std::int64_t epochSeconds) { fixed_ = epochSeconds; }
  void advanceDays(int days);

private:
  std::optional<std::int64_t> fixed_;
};

// What the debug memory monitor reads: bytes of heap in use, those the allocator maps on their own included.
std::size_t heapBytesInUse();

}  // namespace engine
