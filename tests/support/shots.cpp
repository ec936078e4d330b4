/*
 * Finds the shot scripts on disk, reads the pull out of them and plays them on a whole game in a
 * harness. Playing runs the game one frame at a time and looks at the scene manager, the shared
 * game state and the coins after each frame, so the record is built from what changed between
 * frames. The request list and the lives are summed up once the loop has ended.
 */
#include "tests/support/shots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/platform/runtime.hpp"
#include "engine/platform/script.hpp"
#include "shell/game_state.hpp"

namespace testing_support {

std::filesystem::path shotFile(int level) {
  return std::filesystem::path(GLOMBLE_SOURCE_DIR) / "tests" / "shots" / ("level" + std::to_string(level) + ".txt");
}

std::vector<int> levelsWithShots() {
  std::vector<int> levels;
  const std::regex name("level([0-9]+)\\.txt");
  for (const auto& entry : std::filesystem::directory_iterator(shotFile(1).parent_path())) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
  }
  // A directory is listed in no set order; sorting the numbers, not the names, puts level 10 after
  // level 9.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// A file that can't be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> shotFiles(int level) {
  return {{"resumeLVL.data", std::to_string(level)}, {"furthestLVL.data", std::to_string(level)}};
}

// Moves in between are ignored, and with several touches the last beginning and the last end
// count. From (700, 450) to (640, 500) the pull is (-60, 50).
Pull shotPull(int level) {
  const engine::ScriptParse script = engine::parseScript(readFile(shotFile(level)));
  std::optional<engine::Point> began, ended;
  for (const auto& e : script.events) {
    if (e.kind != engine::ScriptEvent::Kind::Touch) continue;
    if (e.touchPhase == engine::TouchPhase::Began) began = engine::Point{e.x, e.y};
    if (e.touchPhase == engine::TouchPhase::Ended) ended = engine::Point{e.x, e.y};
  }
  if (!began || !ended) {
    ADD_FAILURE() << "the shot of level " << level << " has no touch that begins and ends";
    return {};
  }
  return {ended->x - began->x, ended->y - began->y};
}

ShotRecord playShot(int level, const std::string& script, std::uint64_t seed) {
  const engine::ScriptParse parsed = engine::parseScript(script);
  // A script with an error fails the test, but the events that were parsed are still played.
  EXPECT_EQ(parsed.error, "") << "level " << level;
  HarnessOptions o;
  o.files = shotFiles(level);
  o.seed = seed;
  o.script = parsed.events;
  Harness h(o);
  auto& rt = h.rt();
  auto& scenes = rt.scenes();
  const std::string levelName = "level" + std::to_string(level);
  ShotRecord r;
  std::array<double, 3> alpha{1, 1, 1};
  bool checkedPrevious = false;
  // Read before the first frame, as the count from which the lost lives are worked out at the end.
  const int lives = shell::game().lives;
  // A script that never quits still ends.
  while (!rt.quitRequested() && h.now() < 120000) {
    rt.frame();
    // The win screen takes over in the frame it is asked for.
    if (!r.winAskedAt) {
      // Stars and karma are copied in the frame that first shows the request, so later changes to
      // the game state don't reach the record.
      for (const auto& [ms, name] : scenes.requests())
        if (name == "win") {
          r.winAskedAt = ms;
          r.starsWin = shell::game().starsWin;
          r.karmaPoints = shell::game().karmaPoints;
        }
    }
    engine::Scene* scene = scenes.loaded(levelName);
    // From here on the level must be the current scene; frames of the menu or the win screen add
    // nothing to the coins.
    if (!scene || scenes.currentName() != levelName) continue;
    // The clock has already moved past the frame just run, so one frame is taken off to get its
    // start.
    if (!r.levelShownAt) r.levelShownAt = h.now() - kFrameMs;
    // Looked at once, in the first frame in which the level is current and the change of scene is
    // over.
    if (!checkedPrevious && !scenes.isChanging()) {
      checkedPrevious = true;
      r.previousSceneStayed = scenes.loaded("menu") != nullptr;
    }
    // Only the food's contacts hide a coin.
    for (int i = 0; i < 3; ++i) {
      auto coin = scene->view().findByName("coin" + std::to_string(i + 1));
      const double now = coin ? coin->alpha : 0;
      // Comparing with the frame before records a coin once, when it goes from shown to hidden; a
      // coin no longer in the view counts as hidden.
      if (alpha[i] > 0 && now == 0) r.coinsTaken.push_back("coin" + std::to_string(i + 1));
      alpha[i] = now;
    }
  }
  for (const auto& [ms, name] : scenes.requests()) r.flow.push_back(name);
  r.livesLost = lives - shell::game().lives;
  r.sceneAtEnd = scenes.currentName();
  return r;
}

}  // namespace testing_support
