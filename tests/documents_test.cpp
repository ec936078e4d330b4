/*
 * Checks a service that stores small named values as files in one folder, including what survives
 * when the process is killed while writing. A test gets a fresh temporary folder, lets a Documents
 * object work in it, and then compares the files with the values expected. Reads see a write at
 * once, whereas files are looked at after flush() or after the object has ended, since writing
 * lags behind. Values written together form a unit, which a journal file carries across a crash:
 * the next Documents on that folder finishes a whole journal and drops a broken one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/documents.hpp"
#include "tests/support/engine/crash_states.hpp"

namespace {

namespace fs = std::filesystem;
using engine::DocumentUnit;
using engine::Documents;
using testing_support::Files;

// Gives each test an empty folder of its own and a quiet, cleared error log.
class DocumentsFolder : public ::testing::Test {
protected:
  DocumentsFolder() {
    std::string pattern = (fs::temp_directory_path() / "glomble-docs-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    root = ::mkdtemp(pattern.data());
    engine::setLogQuiet(true);
    engine::clearLoggedErrors();
  }
  ~DocumentsFolder() override {
    // Runs after the test body, whose local Documents objects have ended by then and no longer
    // write into the folder.
    fs::remove_all(root);
    engine::setLogQuiet(false);
  }

  static std::string fileBytes(const fs::path& p) { return testing_support::fileBytes(p); }
  Files folderFiles() const { return testing_support::folderFiles(root); }
  // Puts files in place directly, bypassing the service, to set up what an earlier run or
  // something else may have left. The folder must already exist.
  void put(const Files& files) const {
    for (const auto& [name, content] : files) std::ofstream(root / name, std::ios::binary) << content;
  }

  fs::path root;
};

TEST_F(DocumentsFolder, AValueIsStoredAsExactlyItsBytes) {
  Documents docs(root / "glomble");
  // The explicit length 4 keeps the zero byte in the last value; without it the string would end
  // there.
  const std::pair<std::string, std::string> values[] = {
      {"karmaPoints.data", "150000"}, {"rate.data", "SI"},     {"lives.data", "-1"},
      {"video.fecha", "03/05/24"},    {"empty.data", ""},       {"two lines", std::string("a\n\0b", 4)},
  };
  for (const auto& [name, content] : values) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(docs.write(name, content));
    // Read before the flush, so the value must be right whether or not its file has been written
    // yet.
    EXPECT_EQ(docs.read(name), content);
    docs.flush();
    EXPECT_EQ(fileBytes(root / "glomble" / name), content);
  }
  ASSERT_TRUE(docs.write("rate.data", "NO"));  // a shorter value leaves nothing of the longer one
  docs.flush();
  EXPECT_EQ(fileBytes(root / "glomble" / "rate.data"), "NO");
  EXPECT_TRUE(engine::loggedErrors().empty());
}

TEST_F(DocumentsFolder, TheFolderIsMadeOnFirstWrite) {
  Documents docs(root / "a" / "b");
  // Reading from a folder that does not exist gives no value and must not create it; the first
  // write makes both levels.
  EXPECT_EQ(docs.read("lives.data"), std::nullopt);
  EXPECT_FALSE(fs::exists(root / "a"));
  ASSERT_TRUE(docs.write("lives.data", "3"));
  docs.flush();
  EXPECT_EQ(fileBytes(root / "a" / "b" / "lives.data"), "3");
}

// However far the writer lags behind, a read gives the last value written, and the file ends with it.
TEST_F(DocumentsFolder, AReadGivesTheLastWriteAtOnce) {
  {
    Documents docs(root);
    // Sixty writes without a flush let the writer fall behind, and every third round adds a unit
    // of two values among the single ones.
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(docs.write("jugadas.data", std::to_string(i)));
      if (i % 3 == 0) {
        ASSERT_TRUE(docs.write(DocumentUnit{{"lives.data", std::to_string(-i)}, {"rate.data", "SI"}}));
      }
      ASSERT_EQ(docs.read("jugadas.data"), std::to_string(i));
      // Integer division finds the last round that wrote this value: in round 5 it is 5 / 3 * 3 =
      // 3, so \"-3\" is expected.
      ASSERT_EQ(docs.read("lives.data"), std::to_string(-(i / 3 * 3)));
    }
  }  // the end of the service finishes every write
  // The comparison covers the whole folder, so a leftover journal or temporary file would fail it
  // too. The last multiple of 3 below 60 is 57.
  EXPECT_EQ(folderFiles(), (Files{{"jugadas.data", "59"}, {"lives.data", "-57"}, {"rate.data", "SI"}}));
}

// A unit of values is written as one: a crash at any change to the folder leaves, once the next start
// has finished what it found, every value of the unit old or every value new, and nothing else.
TEST_F(DocumentsFolder, AKillAtAnyChangeLeavesAWholeUnitOrNone) {
  struct Case {
    const char* what;
    Files before;
    std::vector<DocumentUnit> units;
  };
  // In the last case karmaPoints.data goes from 0 to 50000 and back to 0, so that value alone
  // cannot tell the start from the end; rate.data and video.num can.
  const Case cases[] = {
      {"one value over an old one", {{"lives.data", "1"}}, {{{"lives.data", "0"}}}},
      {"a new value", {}, {{{"rate.data", "NO"}}}},
      {"a purchase of three values",
       {{"karmaPoints.data", "150000"}, {"lives.data", "0"}, {"resumeLVL.data", "4"}},
       {{{"karmaPoints.data", "50000"}, {"lives.data", "5"}, {"resumeLVL.data", "5"}}}},
      {"two units in a row",
       {{"karmaPoints.data", "0"}, {"rate.data", "NO"}},
       {{{"karmaPoints.data", "50000"}, {"rate.data", "SI"}}, {{"karmaPoints.data", "0"}, {"video.num", "1"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each unit is turned from a list of entries into a map by name, the form in which folder
    // contents are compared.
    std::vector<Files> units;
    for (const auto& unit : c.units) {
      Files files;
      for (const auto& [name, content] : unit) files[name] = content;
      units.push_back(files);
    }
    testing_support::CrashStates states(c.before, units);
    // One trial: restores the starting files, then writes all units in a child process told to die
    // at change n. A real process is needed because the kill must take the writer down with it.
    const auto run = [&](long long n) {
      testing_support::resetFolder(root, c.before);
      const pid_t child = ::fork();
      if (child == 0) {
        ::setenv("DOCUMENTS_KILL_AT_CHANGE", std::to_string(n).c_str(), 1);
        {
          // The inner scope ends the service, and so finishes its writes, before _exit, which runs
          // no destructors. _exit also keeps the child from running the fixture's clean-up on the
          // shared folder. The variable is set in the child alone, so services in the parent are
          // not affected.
          Documents docs(root);
          for (const auto& unit : c.units) docs.write(unit);
        }
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      // The raw wait status goes back, from which a kill by signal can be told from a normal exit.
      return status;
    };
    const int kills = testing_support::killAtEveryChange(run, [&](long long n) {
      const std::string where = "killed at change " + std::to_string(n);
      Files seen;
      {
        // Opening the folder again is the recovery under test. The scope closes this service
        // before the folder is listed, so its own work is finished by then.
        Documents next(root);
        // The final state supplies the names to ask for; a value not there yet is left out, so the
        // result can be compared with the files as they are.
        for (const auto& [name, content] : states.last())
          if (auto v = next.read(name)) seen[name] = *v;
      }
      const Files left = testing_support::folderFiles(root);
      states.expectOneOf(left, where);
      EXPECT_EQ(seen, left) << "the next start read what the folder holds, " << where;
    });
    EXPECT_EQ(testing_support::folderFiles(root), states.last());
    // Guards against a sweep in which the child was hardly ever killed and the checks above proved
    // nothing.
    EXPECT_GE(kills, 2);
    states.expectEveryUnitCut();
  }
  EXPECT_TRUE(engine::loggedErrors().empty()) << engine::loggedErrors().front();
}

TEST_F(DocumentsFolder, AJournalLeftByACrashIsFinishedBeforeAnythingIsRead) {
  // The state of a crash midway: old values, one temporary file already filled, and below a
  // complete journal that holds the new values.
  put({{"karmaPoints.data", "150000"}, {"lives.data", "0"}, {"lives.data..tmp", "5"}});
  const DocumentUnit unit{{"karmaPoints.data", "50000"}, {"lives.data", "5"}};
  put({{engine::documentsJournal::kFileName, engine::documentsJournal::encode(unit)}});
  Documents docs(root);
  EXPECT_EQ(docs.read("lives.data"), "5");
  EXPECT_EQ(docs.read("karmaPoints.data"), "50000");
  docs.flush();
  // Both the journal and the temporary file must be gone once their unit is in place.
  EXPECT_EQ(folderFiles(), (Files{{"karmaPoints.data", "50000"}, {"lives.data", "5"}}));
}

TEST_F(DocumentsFolder, AJournalThatIsNoWholeUnitIsDropped) {
  const std::string whole = engine::documentsJournal::encode({{"karmaPoints.data", "50000"}, {"lives.data", "5"}});
  // Empty, one byte short, cut early, one byte too long, and no journal at all: one byte either
  // way is enough to make it invalid.
  const std::string cases[] = {"", whole.substr(0, whole.size() - 1), whole.substr(0, 20), whole + "x", "garbage"};
  for (const auto& journal : cases) {
    SCOPED_TRACE(journal);
    testing_support::resetFolder(root, {{"karmaPoints.data", "150000"}, {engine::documentsJournal::kFileName, journal}});
    engine::clearLoggedErrors();
    Documents docs(root);
    EXPECT_EQ(docs.read("karmaPoints.data"), "150000");
    EXPECT_EQ(docs.read("lives.data"), std::nullopt);
    docs.flush();
    EXPECT_EQ(folderFiles(), (Files{{"karmaPoints.data", "150000"}}));
    // The log is cleared in each round, so this asks for exactly one message per dropped journal,
    // the empty one included.
    EXPECT_EQ(engine::loggedErrors().size(), 1u);
  }
}

// Whatever stands in a value's place, a read returns at once; anything but a small regular file is no value.
TEST_F(DocumentsFolder, OnlyASmallRegularFileIsAValue) {
  Documents docs(root);
  // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
  // careless read of either would hang the test.
  ASSERT_EQ(::mkfifo((root / "pipe.data").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", root / "endless.data");
  fs::create_directory(root / "folder.data");
  // One byte over the limit and exactly at it, to fix the limit as inclusive.
  put({{"long.data", std::string(Documents::kMaxValueBytes + 1, '7')},
       {"longest.data", std::string(Documents::kMaxValueBytes, '7')}});
  // A link is followed when read: what counts is the small regular file behind it, whereas the
  // link to /dev/zero gives no value.
  fs::create_symlink(root / "longest.data", root / "link.data");
  struct Case {
    const char* name;
    std::optional<std::string> content;
  } cases[] = {{"pipe.data", std::nullopt},
               {"endless.data", std::nullopt},
               {"folder.data", std::nullopt},
               {"long.data", std::nullopt},
               {"longest.data", std::string(Documents::kMaxValueBytes, '7')},
               {"link.data", std::string(Documents::kMaxValueBytes, '7')}};
  for (const auto& c : cases) EXPECT_EQ(docs.read(c.name), c.content) << c.name;

  // Writing one replaces what stood there by a plain file.
  for (const char* name : {"pipe.data", "endless.data", "long.data"}) {
    ASSERT_TRUE(docs.write(name, "0"));
    docs.flush();
    // symlink_status looks at the entry itself, so a link that was written through instead of
    // replaced would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / name))) << name;
    EXPECT_EQ(docs.read(name), "0") << name;
  }
  // A value over the limit is refused at once and leaves no file, so nothing can be stored that a
  // later read would reject.
  EXPECT_FALSE(docs.write("huge.data", std::string(Documents::kMaxValueBytes + 1, '1')));
  EXPECT_FALSE(fs::exists(root / "huge.data"));
}

// Tests run as root, where permissions stop nothing: a folder under a plain file can't be made by anyone.
TEST_F(DocumentsFolder, AValueThatCannotBeWrittenIsLoggedAndLivesOnInThisRun) {
  std::ofstream(root / "file") << "x";
  {
    Documents docs(root / "file" / "sub");
    // The write is accepted, because the failure only comes to light when the writer tries to make
    // the folder; the flush waits for that.
    EXPECT_TRUE(docs.write("lives.data", "3"));
    docs.flush();
    ASSERT_EQ(engine::loggedErrors().size(), 1u);
    EXPECT_NE(engine::loggedErrors()[0].find("lives.data"), std::string::npos);
    EXPECT_EQ(docs.read("lives.data"), "3");
  }
  // A new service has nothing but the disk to go by, so the value is gone with the run that held
  // it.
  EXPECT_EQ(Documents(root / "file" / "sub").read("lives.data"), std::nullopt);
}

TEST_F(DocumentsFolder, NamesMustBePlainFileNames) {
  // Lies where \"../outside\" would lead from the service's folder, so a write that escaped would
  // change its content.
  std::ofstream(root / "outside") << "secret";
  Documents docs(root / "glomble");
  for (const char* name : {"", ".", "..", "../outside", "sub/lives.data", "/etc/passwd", "a..b", "x..tmp"}) {
    SCOPED_TRACE(name);
    engine::clearLoggedErrors();
    EXPECT_FALSE(docs.write(name, "0"));
    // The good name comes first, so this shows that all names are checked before any value of the
    // unit is taken.
    EXPECT_FALSE(docs.write(DocumentUnit{{"lives.data", "1"}, {name, "0"}}));
    EXPECT_EQ(docs.read(name), std::nullopt);
    // One message for each of the two refused writes and one for the refused read.
    EXPECT_EQ(engine::loggedErrors().size(), 3u);
  }
  docs.flush();
  EXPECT_EQ(fileBytes(root / "outside"), "secret");
  EXPECT_FALSE(fs::exists(root / "glomble")) << "nothing of a unit with a bad name is written";
}

TEST(DocumentsJournal, AUnitComesBackWholeAndNothingElseIsOne) {
  namespace journal = engine::documentsJournal;
  // Contents that could confuse a reader: an empty one, one with line breaks and a zero byte, and
  // one that looks like the closing line. Lengths, not separators, must decide where each ends.
  const DocumentUnit unit{{"a.data", ""}, {"b b", std::string("1\n2\0", 4)}, {"c", "end\n"}};
  const std::string text = journal::encode(unit);
  const auto back = journal::decode(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), unit.size());
  for (std::size_t i = 0; i < unit.size(); ++i) {
    EXPECT_EQ((*back)[i].name, unit[i].name);
    EXPECT_EQ((*back)[i].content, unit[i].content);
  }
  // Tries all proper prefixes, from the empty text to the one lacking its last byte, as a write
  // cut short could leave them.
  for (std::size_t cut = 0; cut < text.size(); ++cut)
    EXPECT_EQ(journal::decode(text.substr(0, cut)), std::nullopt) << "cut at " << cut;
  // The count of files comes first, then the lengths of name and content, then both run together:
  // \"5 1\" with \"../up1\" is the name \"../up\" and the content \"1\".
  const char* bad[] = {
      "unit 1\n5 1\n../up1\nend\n",  // a name outside the folder
      "unit 1\n3 1\na..1\nend\n",     // the folder's own kind of name
      "unit 1\n0 1\n1\nend\n",        // no name
      "unit 2\n1 1\na1\nend\n",        // fewer files than it says
      "unit 99999999999999999999\n",  // a count beyond any text
      "unit 1\n1 99999999999999999999\na",
      "unit -1\nend\n",
      "unit 0\nend\nmore",
  };
  for (const char* t : bad) EXPECT_EQ(journal::decode(t), std::nullopt) << t;
  // A unit of no files is valid, so the last bad case above fails for its trailing text and not
  // for its count of 0.
  EXPECT_TRUE(journal::decode("unit 0\nend\n"));
}

// One setting of the environment and the folder that must follow from it.
struct EnvCase {
  const char* name;
  std::optional<std::string> xdg;  // none: unset
  fs::path expected;               // relative to the test's root
};

TEST_F(DocumentsFolder, TheUserDataFolderFollowsXdgDataHomeElseHome) {
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // An optional keeps unset apart from empty, so the end of the test can restore either.
  const std::optional<std::string> savedXdg =
      std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
  ::setenv("HOME", (root / "home").c_str(), 1);
  // Only an absolute XDG_DATA_HOME counts; unset, empty and relative all fall back to .local/share
  // under HOME, which points into the test's folder so that the user's real data is not touched.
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
    // The folder is worked out from the environment in this call, so the variables must be set
    // before it.
    Documents docs(engine::userDataFolder("someapp"));
    EXPECT_EQ(docs.folder(), root / c.expected);
    ASSERT_TRUE(docs.write("jugadas.data", "0"));
    docs.flush();
    EXPECT_EQ(fileBytes(root / c.expected / "jugadas.data"), "0");
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  // Environment variables belong to the whole process, so they are put back for tests that run
  // after this one.
  if (savedXdg)
    ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
