/*
 * Gives the time in seconds since the epoch, from the system clock until fixed_ holds a value and
 * from that value afterwards. Setting a date and stepping by days both end in fixed_, and the text
 * of today is formatted from the same seconds.
 */
#include "engine/platform/wall_clock.hpp"

#include <malloc.h>

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// The caller makes sure that from + count lies within the text; setToday checks the length first.
// A sign or a space fails like a letter.
std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::int64_t WallClock::nowSeconds() const { return fixed_ ? *fixed_ : static_cast<std::int64_t>(std::time(nullptr)); }

std::string WallClock::todayText() const {
  const std::time_t now = static_cast<std::time_t>(nowSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, "%x", &local);
  return std::string(text, n);
}

bool WallClock::setToday(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  const auto y = digits(date, 0, 4), m = digits(date, 5, 2), d = digits(date, 8, 2);
  if (!y || !m || !d) return false;
  const std::chrono::year_month_day day{std::chrono::year{*y}, std::chrono::month(*m), std::chrono::day(*d)};
  // mktime would turn 2023-02-30 into 2 March instead of refusing it.
  if (!day.ok()) return false;
  // Local noon: an hour of daylight saving either way still falls on the same day.
  std::tm local{};
  local.tm_year = *y - 1900;
  local.tm_mon = *m - 1;
  local.tm_mday = *d;
  local.tm_hour = 12;
  // A negative value leaves it to mktime to find out whether daylight saving holds on that day.
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return false;
  fixed_ = seconds;
  return true;
}

// Freezes a running clock too, even with 0 days; -1 steps back 86400 seconds.
void WallClock::advanceDays(int days) { fixed_ = nowSeconds() + std::int64_t{days} * 86400; }

std::size_t heapBytesInUse() {
  // Large blocks are mapped apart from the arenas and show only in hblkhd.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace engine
