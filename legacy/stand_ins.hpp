#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Platform services the old screens call on that this desktop has no counterpart for. Each one only
// notes what it is asked (also in the debug log), so that tests and a curious developer can see it.
namespace legacy {

namespace analytics {
void logEvent(const std::string& name);
const std::vector<std::string>& events();
}  // namespace analytics

namespace gameNetwork {
struct Request {
  std::string what;  // "showLeaderboards", "showHighScores" or "setHighScore"
  int leaderboard = 0;
  long long score = 0;
  std::string displayText;
  bool operator==(const Request&) const = default;
};
void showLeaderboards();
void showHighScores(int leaderboard);
void setHighScore(int leaderboard, long long score, const std::string& displayText);
const std::vector<Request>& requests();
}  // namespace gameNetwork

namespace orientation {
enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
// What the device reports now; a desktop stands in landscape.
Orientation current();
// The screen's angle for the way the device is held; lying flat has none of its own.
std::optional<double> uprightAngle(Orientation o);
// The device turns: every listener hears the angle of the change, in degrees.
void turnTo(Orientation orientation);

using ChangeListener = std::function<void(double angle)>;
int addListener(ChangeListener listener);
void removeListener(int id);
}  // namespace orientation

// Forgets every record and puts the device back in landscape (a new run).
void resetStandIns();

}  // namespace legacy
