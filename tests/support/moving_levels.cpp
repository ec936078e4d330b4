#include "tests/support/moving_levels.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/sound_data.hpp"
#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"

namespace testing_support {

void touchCreature(LevelDriver& d, const std::string& myName) {
  auto& stage = d.h().rt().display().stage();
  d.level().onCollision({engine::ContactPhase::Began, stage.findByName("player"), stage.findByName(myName)});
}

std::vector<Turn> carouselTurns(LevelDriver& d, int frames, const std::function<void(int)>& beforeFrame) {
  const char* names[] = {"finish", "buzzer1", "buzzer2"};
  std::array<engine::Handle<engine::DisplayObject>, 3> riders;
  for (int i = 0; i < 3; ++i) riders[i] = d.h().rt().display().stage().findByName(names[i]);
  auto& physics = d.h().rt().physics();
  // The lowest index with a velocity other than zero, or -1 when all the riders are still; a rider
  // whose object is gone is passed over.
  auto moving = [&] {
    for (int i = 0; i < 3; ++i) {
      auto* r = riders[i].get();
      if (!r) continue;
      const engine::Point v = physics.linearVelocity(r);
      if (v.x != 0 || v.y != 0) return i;
    }
    return -1;
  };
  std::vector<Turn> turns;
  // A rider already under way at the call is the starting point and is not reported as a turn.
  int was = moving();
  for (int n = 1; n <= frames; ++n) {
    if (beforeFrame) beforeFrame(n);
    d.frame();
    const int now = moving();
    // Coming to rest is no turn. The sequence 0, -1, 1 gives one turn, for rider 1, and 0, -1, 0
    // gives one for rider 0 setting off again.
    if (now != was && now >= 0) turns.push_back({n, now});
    was = now;
  }
  return turns;
}

// Which rider set off plays no part: turns in frames 10, 40 and 70 give 30, 30.
std::vector<int> turnPeriods(const std::vector<Turn>& turns) {
  std::vector<int> frames;
  for (const Turn& t : turns) frames.push_back(t.frame);
  return periods(frames);
}

void leaveForAScene(LevelDriver& d) {
  auto& scenes = d.h().rt().scenes();
  scenes.registerScene("elsewhere", [] { return std::make_unique<engine::Scene>(); });
  // The change has no effect and no duration, so the single frame below is all the time it is
  // given.
  scenes.gotoScene("elsewhere", {engine::Effect::None, 0, {}, false});
  d.frame();
}

std::vector<std::string> soundsPlaying(Harness& h) {
  std::vector<std::string> files;
  // Silent channels are skipped, so a place in the result is not a channel number, and a file
  // playing on two channels is listed twice.
  for (int channel = 1; channel <= engine::Audio::kChannels; ++channel)
    if (const engine::SoundData* sound = h.rt().audio().soundOn(channel))
      files.push_back(std::filesystem::path(sound->path).filename().string());
  return files;
}

// The doors are looked up once and kept as plain pointers, so beforeFrame must not do anything
// that destroys them. A missing door fails the test and returns a record without frames.
DoorPutBacks doorPutBacks(LevelDriver& d, int frames, const std::function<void(int)>& beforeFrame) {
  DoorPutBacks r;
  std::array<engine::Rect*, 3> left{}, right{};
  for (int row = 0; row < 3; ++row) {
    left[row] = d.level().wall("leftDoor" + std::to_string(row + 1)).get();
    right[row] = d.level().wall("rightDoor" + std::to_string(row + 1)).get();
    if (!left[row] || !right[row]) {
      ADD_FAILURE() << "no doors in row " << row + 1;
      return r;
    }
  }
  for (int n = 1; n <= frames; ++n) {
    // Taken before beforeFrame runs, so a door moved by the callback counts as moved in this
    // frame.
    std::array<double, 3> leftBefore{}, rightBefore{};
    for (int row = 0; row < 3; ++row) {
      leftBefore[row] = left[row]->x;
      rightBefore[row] = right[row]->x;
    }
    if (beforeFrame) beforeFrame(n);
    d.frame();
    for (int row = 0; row < 3; ++row) {
      // The doors only ever slide apart: a left door further right than a frame before was put back.
      if (left[row]->x <= leftBefore[row]) continue;
      r.frames[row].push_back(n);
      // The left door alone decides that there was a put-back; the right one must then have moved
      // left in the same frame, as from 700 to 600 while the left goes from 500 to 600.
      if (right[row]->x >= rightBefore[row]) r.bothDoorsEveryTime = false;
    }
  }
  return r;
}

std::vector<int> periods(const std::vector<int>& putBacks) {
  std::vector<int> gaps;
  // Starting at 1 leaves lists of none or one without gaps; 12, 102, 192 give 90, 90.
  for (std::size_t i = 1; i < putBacks.size(); ++i) gaps.push_back(putBacks[i] - putBacks[i - 1]);
  return gaps;
}

std::vector<WallSpan> closedDoorsAnd(std::vector<WallSpan> more) {
  std::vector<WallSpan> spans;
  for (const double top : {270, 342, 414}) {
    const std::string row = std::to_string(spans.size() / 2 + 1);
    spans.push_back({"leftDoor" + row, 570, 712.5, top, top + 72});
    spans.push_back({"rightDoor" + row, 712.5, 855, top, top + 72});
  }
  spans.insert(spans.end(), more.begin(), more.end());
  return spans;
}

std::vector<std::string> underTheDoorLevelsWalls(std::vector<std::string> creatures, const std::string& next) {
  creatures.push_back("wall");
  creatures.insert(creatures.end(), 11, "bounce-wall");
  creatures.push_back(next);
  return creatures;
}

std::string levelOpenedByTheWinScreenOf(int level) {
  HarnessOptions o;
  o.standIns = {"menu", "lose"};
  Harness h(o);
  auto& scenes = h.rt().scenes();
  // As a level leaves the game when its morp has eaten.
  shell::GameState& g = shell::game();
  g.thisLevel = level;
  g.starsWin = 3;
  g.thisTime = 9;
  g.karmaPoints = 5000;
  scenes.gotoScene("win", {engine::Effect::Fade, 400, {}, false});
  // Long enough for the 400 ms fade to end before the button is looked up and tapped.
  h.runFor(1000);
  if (scenes.currentName() != "win") return {};
  auto* scene = scenes.current();
  auto* play = scene->view().findByName("play").get();
  if (!play) return {};
  const auto b = play->contentBounds();
  h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  h.runFor(1000);
  const std::string opened = scenes.currentName();
  // Shown: its food is on the stage.
  return opened != "win" && h.rt().display().stage().findByName("player") ? opened : std::string{};
}

}  // namespace testing_support
