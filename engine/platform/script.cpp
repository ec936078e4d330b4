#include "engine/platform/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// The whole word must be used up, so "12px" fails. from_chars accepts "inf" and "nan", which the
// last test turns away.
bool number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool coordinate(const std::string& s, double& out) { return number(s, out) && std::abs(out) <= kFarthestCoordinate; }

// Fractions, a leading plus and values too large for int all fail.
bool integer(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

std::optional<TouchPhase> touchPhase(const std::string& name) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
    if (name == phaseName(p)) return p;
  return std::nullopt;
}

std::optional<KeyPhase> keyPhase(const std::string& name) {
  for (KeyPhase p : {KeyPhase::Down, KeyPhase::Up})
    if (name == phaseName(p)) return p;
  return std::nullopt;
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
  const std::string withinReach = " from -" + std::to_string(static_cast<long long>(kFarthestCoordinate)) + " to " +
                                   std::to_string(static_cast<long long>(kFarthestCoordinate));
  ScriptParse result;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    result.events.clear();
    return result;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptEvent ev{};
    ev.line = lineNo;
    if (!number(w[0], ev.ms) || ev.ms < 0 || ev.ms > kLongestRunMs)
      return fail("the time \"" + w[0] + "\" is not a number of ms from 0 to " +
                  std::to_string(static_cast<long long>(kLongestRunMs)));
    if (w.size() < 2) return fail("an event name is missing");
    const std::string& name = w[1];
    const std::size_t args = w.size() - 2;
    if (name == "touch") {
      ev.kind = ScriptEvent::Kind::Touch;
      const auto phase = args >= 3 && args <= 4 ? touchPhase(w[2]) : std::nullopt;
      if (!phase) return fail("expected: MS touch began|moved|ended|cancelled X Y [ID]");
      ev.touchPhase = *phase;
      if (!coordinate(w[3], ev.x) || !coordinate(w[4], ev.y))
        return fail("touch coordinates must be numbers" + withinReach);
      if (args == 4 && (!integer(w[5], ev.id) || ev.id < 0)) return fail("the touch id must be a whole number");
    } else if (name == "tap") {
      ev.kind = ScriptEvent::Kind::Tap;
      if (args != 2 || !coordinate(w[2], ev.x) || !coordinate(w[3], ev.y))
        return fail("expected: MS tap X Y, numbers" + withinReach);
    } else if (name == "key") {
      ev.kind = ScriptEvent::Kind::Key;
      const auto phase = args == 2 ? keyPhase(w[2]) : std::nullopt;
      if (!phase) return fail("expected: MS key down|up NAME");
      ev.keyPhase = *phase;
      ev.text = w[3];
    } else if (name == "alert") {
      ev.kind = ScriptEvent::Kind::Alert;
      if (args != 1 || !integer(w[2], ev.index) || ev.index < 1) return fail("expected: MS alert INDEX (from 1)");
    } else if (name == "screenshot" || name == "dump") {
      ev.kind = name == "dump" ? ScriptEvent::Kind::Dump : ScriptEvent::Kind::Screenshot;
      if (args != 1) return fail("expected: MS " + name + " FILE");
      ev.text = w[2];
    } else if (name == "quit") {
      ev.kind = ScriptEvent::Kind::Quit;
      if (args != 0) return fail("expected: MS quit");
    } else {
      return fail("unknown event \"" + name + "\"");
    }
    result.events.push_back(ev);
  }
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  return result;
}

}  // namespace engine
