#include "legacy/stand_ins.hpp"

#include <map>
#include <optional>

#include "shell/common_libs.hpp"

namespace legacy {
namespace {

struct Records {
  std::vector<std::string> events;
  std::vector<gameNetwork::Request> requests;
  orientation::Orientation orientation = orientation::Orientation::LandscapeRight;
  std::map<int, orientation::ChangeListener> listeners;
  int nextListener = 1;
};
Records g_records;

void note(const gameNetwork::Request& r) {
  g_records.requests.push_back(r);
  common_libs::print("[gameNetwork]", r.what, r.leaderboard, r.score, r.displayText);
}

}  // namespace

void analytics::logEvent(const std::string& name) {
  g_records.events.push_back(name);
  common_libs::print("[analytics]", name);
}
const std::vector<std::string>& analytics::events() { return g_records.events; }

void gameNetwork::showLeaderboards() { note({.what = "showLeaderboards"}); }
void gameNetwork::showHighScores(int leaderboard) { note({.what = "showHighScores", .leaderboard = leaderboard}); }
void gameNetwork::setHighScore(int leaderboard, long long score, const std::string& displayText) {
  note({.what = "setHighScore", .leaderboard = leaderboard, .score = score, .displayText = displayText});
}
const std::vector<gameNetwork::Request>& gameNetwork::requests() { return g_records.requests; }

orientation::Orientation orientation::current() { return g_records.orientation; }

std::optional<double> orientation::uprightAngle(Orientation o) {
  switch (o) {
    case Orientation::Portrait: return 270;
    case Orientation::LandscapeRight: return 0;
    case Orientation::LandscapeLeft: return 180;
    case Orientation::PortraitUpsideDown: return 90;
    case Orientation::FaceUp:
    case Orientation::FaceDown: return std::nullopt;
  }
  return std::nullopt;
}

void orientation::turnTo(Orientation o) {
  // From LandscapeRight (0) to Portrait (270) the angle is 0 - 270 = -270, and a listener at 0
  // that subtracts it arrives at 270. A turn to or from lying flat gives 0.
  const auto from = uprightAngle(g_records.orientation), to = uprightAngle(o);
  g_records.orientation = o;
  // As the screen sees it: turning by minus this much brings it to the new way up.
  const double angle = from && to ? *from - *to : 0;
  common_libs::print("[orientation] turned by", angle);
  const auto listeners = g_records.listeners;  // a listener may remove itself
  for (const auto& [id, fn] : listeners) fn(angle);
}

int orientation::addListener(ChangeListener listener) {
  // Ids count up from 1 and aren't reused before a reset, so removing one twice can't hit another
  // listener.
  const int id = g_records.nextListener++;
  g_records.listeners.emplace(id, std::move(listener));
  return id;
}

void orientation::removeListener(int id) { g_records.listeners.erase(id); }

// The listeners go too and ids start at 1 again, so an id from before the reset must not be used
// after it.
void resetStandIns() { g_records = Records{}; }

}  // namespace legacy
