// The real binary opens a scene by name, also one that no scene leads to.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game.hpp"
#include "shell/level_count.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/shell_quote.hpp"

namespace fs = std::filesystem;

namespace {

struct Binary {
  fs::path dir = fs::temp_directory_path() / ("glomble-app-scene-" + std::to_string(::getpid()));
  Binary() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Binary() { fs::remove_all(dir); }
  int glomble(const std::string& scene) {
    using testing_support::shellQuoted;
    const std::string cmd = shellQuoted(GLOMBLE_BINARY) + " --headless --content 1425x900 --run-ms 1500 --data-dir " +
                            shellQuoted(dir / "data") + " --scene " + shellQuoted(scene) + " --dump " +
                            shellQuoted(dir / "dump.json") + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST(SceneOption, OpensTheNamedSceneAfterTheStart) {
  for (const char* scene : {"level2_multi", "victory"}) {
    SCOPED_TRACE(scene);
    // Made anew for each scene: the destructor empties the folder between rounds, so no dump or
    // stored value carries over.
    Binary run;
    ASSERT_EQ(run.glomble(scene), 0);
    std::ifstream in(run.dir / "dump.json");
    const nlohmann::json d = nlohmann::json::parse(in);
    EXPECT_EQ(d["scene"], scene);
    // Both entries carry time 0: the named scene is asked for right after the splash, without
    // waiting for it to play out.
    EXPECT_EQ(d["scenes"], nlohmann::json::array({nlohmann::json::array({0, "splash"}), nlohmann::json::array({0, scene})}));
  }
}

TEST(SceneOption, TheMessageListsTheLevelsAsOneRangeAndEveryOtherScene) {
  testing_support::Harness h;
  EXPECT_EQ(app::sceneNamesText(h.rt().scenes()),
            "level1 to level" + std::to_string(shell::kLevelCount) +
                ", level2_multi, lose, lose-silent, menu, paused, resume, settings, splash, victory, victory-silent, win, "
                "win20, wingame");
}

TEST(SceneOption, AnUnknownNameIsABadArgument) {
  Binary run;
  EXPECT_EQ(run.glomble("nowhere"), 2);
}

}  // namespace
