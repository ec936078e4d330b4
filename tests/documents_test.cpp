#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/documents.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Documents;

class DocumentsFolder : public ::testing::Test {
protected:
  DocumentsFolder() {
    std::string pattern = (fs::temp_directory_path() / "glomble-docs-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    engine::clearLoggedErrors();
  }
  ~DocumentsFolder() override { fs::remove_all(root); }

  static std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root;
};

TEST_F(DocumentsFolder, AValueIsStoredAsExactlyItsBytes) {
  Documents docs(root / "glomble");
  const std::pair<std::string, std::string> values[] = {
      {"karmaPoints.data", "150000"}, {"rate.data", "SI"},     {"lives.data", "-1"},
      {"video.fecha", "03/05/24"},    {"empty.data", ""},       {"two lines", std::string("a\n\0b", 4)},
  };
  for (const auto& [name, content] : values) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(docs.write(name, content));
    EXPECT_EQ(fileBytes(root / "glomble" / name), content);
    EXPECT_EQ(docs.read(name), content);
  }
  ASSERT_TRUE(docs.write("rate.data", "NO"));  // a shorter value leaves nothing of the longer one
  EXPECT_EQ(docs.read("rate.data"), "NO");
  EXPECT_TRUE(engine::loggedErrors().empty());
}

TEST_F(DocumentsFolder, TheFolderIsMadeOnFirstWrite) {
  Documents docs(root / "a" / "b");
  EXPECT_EQ(docs.read("lives.data"), std::nullopt);
  EXPECT_FALSE(fs::exists(root / "a"));
  ASSERT_TRUE(docs.write("lives.data", "3"));
  EXPECT_EQ(fileBytes(root / "a" / "b" / "lives.data"), "3");
}

TEST_F(DocumentsFolder, AWriteCutShortBeforeTheRenameLeavesTheOldValueWhole) {
  Documents docs(root);
  ASSERT_TRUE(docs.write("karmaPoints.data", "150000"));
  docs.simulateCrashBeforeRename(true);
  EXPECT_FALSE(docs.write("karmaPoints.data", "99"));
  EXPECT_EQ(docs.read("karmaPoints.data"), "150000");
  // What the crash left behind is no value of its own, and the next write gets past it.
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().filename() == "karmaPoints.data") continue;
    EXPECT_EQ(docs.read(entry.path().filename().string()), std::nullopt) << entry.path();
  }
  docs.simulateCrashBeforeRename(false);
  ASSERT_TRUE(docs.write("karmaPoints.data", "99"));
  EXPECT_EQ(docs.read("karmaPoints.data"), "99");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// Tests run as root, where permissions stop nothing: a folder under a plain file can't be made by anyone.
TEST_F(DocumentsFolder, AFolderThatCannotBeMadeFailsQuietly) {
  std::ofstream(root / "file") << "x";
  Documents docs(root / "file" / "sub");
  EXPECT_FALSE(docs.write("lives.data", "3"));
  ASSERT_EQ(engine::loggedErrors().size(), 1u);
  EXPECT_NE(engine::loggedErrors()[0].find("lives.data"), std::string::npos);
  EXPECT_EQ(docs.read("lives.data"), std::nullopt);
}

TEST_F(DocumentsFolder, NamesMustBePlainFileNames) {
  std::ofstream(root / "outside") << "secret";
  Documents docs(root / "glomble");
  for (const char* name : {"", ".", "..", "../outside", "sub/lives.data", "/etc/passwd", "a..b"}) {
    SCOPED_TRACE(name);
    engine::clearLoggedErrors();
    EXPECT_FALSE(docs.write(name, "0"));
    EXPECT_EQ(docs.read(name), std::nullopt);
    EXPECT_EQ(engine::loggedErrors().size(), 2u);
  }
  EXPECT_EQ(fileBytes(root / "outside"), "secret");
  EXPECT_FALSE(fs::exists(root / "glomble"));
}

struct EnvCase {
  const char* name;
  std::optional<std::string> xdg;  // none: unset
  fs::path expected;               // relative to the test's root
};

TEST_F(DocumentsFolder, TheUserDataFolderFollowsXdgDataHomeElseHome) {
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::optional<std::string> savedXdg =
      std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
  ::setenv("HOME", (root / "home").c_str(), 1);
  const EnvCase cases[] = {
      {"XDG_DATA_HOME set", (root / "xdg").string(), "xdg/someapp"},
      {"XDG_DATA_HOME unset", std::nullopt, "home/.local/share/someapp"},
      {"XDG_DATA_HOME empty", "", "home/.local/share/someapp"},
      {"XDG_DATA_HOME relative", "data", "home/.local/share/someapp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    Documents docs(engine::userDataFolder("someapp"));
    EXPECT_EQ(docs.folder(), root / c.expected);
    ASSERT_TRUE(docs.write("jugadas.data", "0"));
    EXPECT_EQ(fileBytes(root / c.expected / "jugadas.data"), "0");
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  if (savedXdg)
    ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
