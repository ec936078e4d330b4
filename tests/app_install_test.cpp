// Where the program finds its art: in the build tree, in an installed tree that was moved, or where
// GLOMBLE_ASSET_DIR says; and what it says when the art is not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/asset_folder.hpp"
#include "shell/asset_list.hpp"
#include "tests/support/shell_quote.hpp"
#include "tests/support/shots.hpp"

namespace fs = std::filesystem;

namespace {

// Folders of the test's own, removed at its end.
class Folders : public testing::Test {
protected:
  void TearDown() override { fs::remove_all(root_); }

  fs::path scratch(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }

  // A folder that holds every file of the asset list (empty ones will do for the search), less `leftOut`.
  fs::path fakeArt(const std::string& name, const std::string& leftOut = "") {
    const fs::path dir = scratch(name);
    for (const std::string& file : assets::files()) {
      if (file == leftOut) continue;
      fs::create_directories((dir / file).parent_path());
      std::ofstream(dir / file) << "";
    }
    return dir;
  }

private:
  fs::path root_ = fs::temp_directory_path() / ("glomble-install-" + std::to_string(::getpid()));
};

using AssetFolder = Folders;
using MissingArt = Folders;
using Install = Folders;

struct ProgramRun {
  int exitCode;
  std::string output;
};

// `program` run headless for a moment from the folder `from`, with `env` (NAME=VALUE ...) before it.
ProgramRun runFrom(const fs::path& from, const fs::path& program, const std::string& env = "") {
  const fs::path out = from / "out.txt";
  using testing_support::shellQuoted;
  const std::string cmd = "cd " + shellQuoted(from) + " && env -u GLOMBLE_ASSET_DIR " + env + " " + shellQuoted(program) +
                          " --headless --run-ms 1000 --data-dir " + shellQuoted(from / "data") + " > " +
                          shellQuoted(out) + " 2>&1";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing_support::readFile(out)};
}

TEST_F(AssetFolder, TheFirstFolderThatHoldsEveryFileIsTaken) {
  const fs::path whole = fakeArt("whole"), lacking = fakeArt("lacking", "pause.png"), none = scratch("x") / "none";
  EXPECT_EQ(app::findAssets({none, lacking, whole}).found, whole);

  const app::AssetSearch missing = app::findAssets({none, lacking});
  EXPECT_FALSE(missing.found);
  EXPECT_NE(missing.problem.find("\"" + none.string() + "\" (no such folder)"), std::string::npos) << missing.problem;
  EXPECT_NE(missing.problem.find("\"" + lacking.string() + "\" (no \"pause.png\")"), std::string::npos)
      << missing.problem;
  EXPECT_EQ(missing.problem.find('\n'), std::string::npos) << "one line";
}

TEST(AssetFolders, TheNamedFolderIsTheOnlyOneLookedIn) {
  EXPECT_EQ(app::assetFolders("/named/art", "/opt/game/bin"), std::vector<fs::path>{"/named/art"});
  const std::vector<fs::path> found = app::assetFolders(nullptr, "/opt/game/bin");
  ASSERT_EQ(found.size(), 2u);
  // Both beside the program, not where it was built.
  for (const fs::path& folder : found) EXPECT_EQ(folder.string().rfind("/opt/game/", 0), 0u) << folder;
}

TEST_F(MissingArt, IsSaidOnceWithWhereItWasLookedForAndExitsWithFour) {
  const fs::path empty = scratch("empty-art"), from = scratch("from");
  const ProgramRun r = runFrom(from, GLOMBLE_BINARY, "GLOMBLE_ASSET_DIR=" + testing_support::shellQuoted(empty));
  EXPECT_EQ(r.exitCode, 4) << r.output;
  EXPECT_NE(r.output.find(empty.string()), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("GLOMBLE_ASSET_DIR"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
}

// Installed, then moved elsewhere, the program plays on the art it was installed with, from any folder.
TEST_F(Install, AMovedInstallPlaysOnItsOwnArt) {
  const fs::path root = scratch("prefix");
  using testing_support::shellQuoted;
  const std::string install = shellQuoted(GLOMBLE_CMAKE) + " --install " + shellQuoted(GLOMBLE_BUILD_DIR) + " --prefix " +
                              shellQuoted(root / "first") + " > " + shellQuoted(root / "install.txt") + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << testing_support::readFile(root / "install.txt");
  const fs::path prefix = root / "moved";
  fs::rename(root / "first", prefix);
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/glomble.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/glomble.png"));
  EXPECT_FALSE(fs::exists(prefix / "share/glomble/.generated")) << "the build's own stamp";

  const fs::path from = scratch("elsewhere");
  const ProgramRun played = runFrom(from, prefix / "bin/glomble");
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(played.output.find("could not"), std::string::npos) << played.output;

  // What it plays on is the prefix's art, not the build's.
  fs::remove(prefix / "share/glomble/pause.png");
  const ProgramRun lacking = runFrom(from, prefix / "bin/glomble");
  EXPECT_EQ(lacking.exitCode, 4) << lacking.output;
  EXPECT_NE(lacking.output.find((prefix / "share/glomble").string() + "\" (no \"pause.png\")"), std::string::npos)
      << lacking.output;
}

}  // namespace
