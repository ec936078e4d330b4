// Headless screenshots of every screen and every registered level at one screen size, for the contact
// sheets that scripts/contact-sheet lays out. Each picture is taken from a fresh run of the real game.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "play/levels.hpp"
#include "shell/game_state.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using testing_support::Harness;
using testing_support::HarnessOptions;

constexpr double kFrame = 1000.0 / 30;
constexpr double kMenuShown = 3500;  // the splash has handed over and the menu has faded in

struct Shot {
  std::string name;
  std::function<void(Harness&)> play;  // brings the game to what the picture shows
  std::map<std::string, std::string> files{};
  std::optional<std::string> adsFail{};
};

void enter(Harness& h, const std::string& scene, engine::Effect effect = engine::Effect::Fade) {
  h.runUntil(kMenuShown);
  h.rt().scenes().gotoScene(scene, {effect, 400, {}, false});
  h.runFor(400 + 2 * kFrame);
}

// The state a level leaves when its morp has eaten, then the hand-over to the win screen.
void win(Harness& h, int level) {
  h.runUntil(kMenuShown);
  auto& g = shell::game();
  g.thisLevel = level;
  g.starsWin = 2;
  g.thisTime = 17;
  g.lives = 3;
  g.karmaPoints = 12000;
  h.rt().scenes().gotoScene("win", {engine::Effect::Fade, 400, {}, false});
  h.runFor(1600);  // the count-up has ended
}

void lose(Harness& h) {
  h.runUntil(kMenuShown);
  shell::game().thisLevel = 3;
  h.rt().scenes().gotoScene("lose", {engine::Effect::Fade, 400, {}, false});
  h.runFor(1600);
}

engine::Point centreOf(Harness& h, const std::string& name) {
  auto* scene = h.rt().scenes().current();
  auto object = scene ? scene->view().findByName(name) : nullptr;
  if (!object) return {-1, -1};
  const auto box = object->contentBounds();
  return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

std::vector<Shot> shots() {
  std::vector<Shot> list{
      {"splash", [](Harness& h) { h.runUntil(300); }},
      {"menu", [](Harness& h) { h.runUntil(kMenuShown); }},
      {"menu-to-level1-fading-out", [](Harness& h) {
         h.runUntil(kMenuShown);
         h.rt().scenes().gotoScene("level1", {engine::Effect::Fade, 400, {}, false});
         h.runFor(100);
       }},
      {"menu-to-level1-fading-in", [](Harness& h) {
         h.runUntil(kMenuShown);
         h.rt().scenes().gotoScene("level1", {engine::Effect::Fade, 400, {}, false});
         h.runFor(300);
       }},
      {"settings", [](Harness& h) { enter(h, "settings"); }},
      {"paused", [](Harness& h) {
         enter(h, "level2");
         h.rt().scenes().showOverlay("paused", {engine::Effect::Fade, 500, {}, true});
         h.runFor(600);
       }},
      {"win", [](Harness& h) { win(h, 4); }},
      {"win-to-level2-fading-out", [](Harness& h) {
         win(h, 1);
         h.rt().scenes().gotoScene("level2", {engine::Effect::Fade, 400, {}, false});
         h.runFor(100);
       }},
      {"win20-final", [](Harness& h) {
         win(h, 20);
         h.runFor(2500 + 600);
       }},
      {"lose-no-credits", lose, {{"karmaPoints.data", "0"}}},
      {"lose-rich", lose, {{"karmaPoints.data", "150000"}, {"rate.data", "SI"}}},
      {"lose-video", [](Harness& h) {
         lose(h);
         const engine::Point watch = centreOf(h, "watch");
         h.tap(watch.x, watch.y);
         h.runFor(1500);
       }},
      {"lose-alert", [](Harness& h) {
         lose(h);
         // A second video today, and none to be had.
         std::ofstream(h.dataDir() / "video.fecha") << h.rt().wallClock().todayText();
         std::ofstream(h.dataDir() / "video.num") << 1;
         const engine::Point watch = centreOf(h, "watch");
         h.tap(watch.x, watch.y);
         h.runFor(200);
       }, {}, "no-video"},
  };
  for (int level : play::levelNumbers()) {
    const std::string name = "level" + std::to_string(level);
    list.push_back({name, [name](Harness& h) {
                      enter(h, name);
                      h.runFor(3000);  // rising walls have risen, the food waits on its start
                    }, {{"lives.data", "3"}}});
  }
  return list;
}

int usage() {
  std::fputs("usage: contact_shots WxH OUT_DIR\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  int width = 0, height = 0;
  if (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return usage();
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  int failures = 0;
  int index = 0;
  for (const Shot& shot : shots()) {
    HarnessOptions o;
    o.content.reset();
    o.window = {width, height};
    o.files = shot.files;
    o.adsFail = shot.adsFail;
    Harness h(o);
    shot.play(h);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++index);
    const auto file = out / (prefix + shot.name + ".png");
    if (!h.rt().screenshot(file.string())) {
      std::fprintf(stderr, "contact_shots: %s could not be written\n", file.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
