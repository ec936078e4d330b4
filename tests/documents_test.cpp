#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/documents.hpp"
#include "tests/support/engine/crash_states.hpp"
#include "tests/support/engine/disk_faults.hpp"
#include "tests/support/engine/ordinary_user.hpp"

namespace {

namespace fs = std::filesystem;
using engine::DocumentUnit;
using engine::Documents;
using testing_support::Files;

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
  // The next start finishes what it finds: the folder must then hold one of the states, and the start read
  // exactly what it holds.
  void expectNextStartReadsAWholeState(testing_support::CrashStates& states, const std::string& where) const {
    Files seen;
    {
      Documents next(root);
      for (const auto& [name, content] : states.last())
        if (auto v = next.read(name)) seen[name] = *v;
    }
    const Files left = folderFiles();
    states.expectOneOf(left, where);
    EXPECT_EQ(seen, left) << "the next start read what the folder holds, " << where;
  }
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

// Units stored one after another on a folder that holds `before`.
struct Stores {
  const char* what;
  Files before;
  std::vector<DocumentUnit> units;

  testing_support::CrashStates states() const {
    std::vector<Files> files;
    for (const auto& unit : units) {
      Files f;
      for (const auto& [name, content] : unit) f[name] = content;
      files.push_back(f);
    }
    return testing_support::CrashStates(before, files);
  }
};

// A unit of values is written as one: a crash at any change to the folder leaves, once the next start
// has finished what it found, every value of the unit old or every value new, and nothing else.
TEST_F(DocumentsFolder, AKillAtAnyChangeLeavesAWholeUnitOrNone) {
  const Stores cases[] = {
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
    testing_support::CrashStates states = c.states();
    const auto run = [&](long long n) {
      testing_support::resetFolder(root, c.before);
      const pid_t child = ::fork();
      if (child == 0) {
        ::setenv("DOCUMENTS_KILL_AT_CHANGE", std::to_string(n).c_str(), 1);
        {
          Documents docs(root);
          for (const auto& unit : c.units) docs.write(unit);
        }
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      return status;
    };
    const int kills = testing_support::killAtEveryChange(
        run, [&](long long n) { expectNextStartReadsAWholeState(states, "killed at change " + std::to_string(n)); });
    EXPECT_EQ(testing_support::folderFiles(root), states.last());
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

// A journal that is no whole unit, cut or damaged in any one byte, is never applied: the values stay as
// they were before its unit, and the journal is kept aside for a look.
TEST_F(DocumentsFolder, AJournalThatIsNoWholeUnitIsSetAsideUnapplied) {
  namespace journal = engine::documentsJournal;
  const std::string whole = journal::encode({{"karmaPoints.data", "50000"}, {"lives.data", "5"}});
  std::vector<std::string> cases = {"", whole.substr(0, whole.size() - 1), whole.substr(0, 20), whole + "x", "garbage"};
  for (std::size_t i = 0; i < whole.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = whole;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      cases.push_back(damaged);
    }
  const Files before = {{"karmaPoints.data", "150000"}, {"lives.data", "0"}};
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    Files folder = before;
    folder[journal::kFileName] = text;
    testing_support::resetFolder(root, folder);
    engine::clearLoggedErrors();
    {
      Documents docs(root);
      EXPECT_EQ(docs.read("karmaPoints.data"), "150000");
      EXPECT_EQ(docs.read("lives.data"), "0");
    }
    Files setAside = before;
    setAside[journal::kSetAsideName] = text;
    EXPECT_EQ(folderFiles(), setAside);
    ASSERT_EQ(engine::loggedErrors().size(), 1u);
    EXPECT_NE(engine::loggedErrors()[0].find(journal::kSetAsideName), std::string::npos);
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

// A disk that fails at any one of the writer's changes, or fills up there, leaves every unit whole or not
// there at all: the next start, on a sound disk, finishes what it finds and reads exactly that. Meanwhile
// the run reads what it wrote, and the failure is logged once.
TEST_F(DocumentsFolder, AWriteThatFailsAtAnyStepLeavesAWholeUnitOrNone) {
  const Stores cases[] = {
      {"five lives", {{"karmaPoints.data", "150000"}, {"lives.data", "0"}, {"resumeLVL.data", "4"}},
       {{{"karmaPoints.data", "50000"}, {"lives.data", "5"}, {"resumeLVL.data", "4"}}}},
      {"the rating bonus, then a video's reward alone",
       {{"karmaPoints.data", "0"}, {"rate.data", "NO"}},
       {{{"karmaPoints.data", "50000"}, {"rate.data", "SI"}}, {{"karmaPoints.data", "100000"}}}},
      {"a shot, a lost life, then a skip",
       {{"jugadas.data", "3"}, {"lives.data", "1"}, {"karmaPoints.data", "150000"}, {"resumeLVL.data", "1"}},
       {{{"jugadas.data", "4"}}, {{"lives.data", "0"}}, {{"karmaPoints.data", "100000"}, {"resumeLVL.data", "2"}}}},
  };
  for (const auto& c : cases)
    for (const bool fillsUp : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fillsUp ? ", the disk fills up" : ", one step fails"));
      testing_support::CrashStates states = c.states();
      for (long long n = 1;; ++n) {
        const std::string where = "failing at change " + std::to_string(n);
        testing_support::resetFolder(root, c.before);
        engine::clearLoggedErrors();
        const testing_support::StepFaults faults(n, fillsUp);
        {
          Documents docs(root);
          docs.injectFaults(faults.faults());
          for (const auto& unit : c.units) ASSERT_TRUE(docs.write(unit));
          for (const auto& [name, content] : states.last()) EXPECT_EQ(docs.read(name), content) << where;
          docs.flush();
        }
        if (!faults.reached()) break;
        EXPECT_EQ(engine::loggedErrors().size(), 1u) << where;
        expectNextStartReadsAWholeState(states, where);
      }
    }
}

// Five more lives on a nearly full disk: the journal and the credits fit, the lives and the level don't.
TEST_F(DocumentsFolder, AUnitWithValuesLeftOffTheDiskKeepsItsJournalForTheNextStart) {
  put({{"karmaPoints.data", "150000"}, {"lives.data", "0"}, {"resumeLVL.data", "4"}});
  const DocumentUnit unit{{"karmaPoints.data", "50000"}, {"lives.data", "5"}, {"resumeLVL.data", "4"}};
  for (const auto step : {engine::DiskStep::Write, engine::DiskStep::Rename}) {
    SCOPED_TRACE(step == engine::DiskStep::Write ? "no room for them" : "their renames fail");
    testing_support::resetFolder(root, {{"karmaPoints.data", "150000"}, {"lives.data", "0"}, {"resumeLVL.data", "3"}});
    engine::clearLoggedErrors();
    {
      Documents docs(root);
      docs.injectFaults(testing_support::failOn(step, {"lives.data", "resumeLVL.data"}));
      ASSERT_TRUE(docs.write(unit));
      docs.flush();
      EXPECT_EQ(docs.read("lives.data"), "5") << "the game goes on from memory";
      const Files left = folderFiles();
      EXPECT_EQ(left.at("karmaPoints.data"), "50000");
      EXPECT_EQ(left.at("lives.data"), "0");
      ASSERT_TRUE(left.contains(engine::documentsJournal::kFileName));
      const auto journal = engine::documentsJournal::decode(left.at(engine::documentsJournal::kFileName));
      ASSERT_TRUE(journal);
      EXPECT_EQ(journal->size(), 3u);
      ASSERT_EQ(engine::loggedErrors().size(), 1u);
      EXPECT_NE(engine::loggedErrors()[0].find("lives.data"), std::string::npos);
    }
    Documents next(root);
    EXPECT_EQ(next.read("lives.data"), "5");
    next.flush();
    EXPECT_EQ(folderFiles(), (Files{{"karmaPoints.data", "50000"}, {"lives.data", "5"}, {"resumeLVL.data", "4"}}));
  }
}

// The rating bonus whose journal can't be written stays in memory, whole: the video's reward stored alone
// later must not carry its credits to the disk without "SI".
TEST_F(DocumentsFolder, AUnitWhoseJournalCannotBeWrittenGoesWholeWithALaterWrite) {
  namespace journal = engine::documentsJournal;
  struct Case {
    const char* what;
    bool folderInTheJournalsPlace;
    bool roomLater;
    Files after;
  };
  const Case cases[] = {
      {"no room for the journal, then room", false, true, {{"karmaPoints.data", "100000"}, {"rate.data", "SI"}}},
      {"no room for the journal ever", false, false, {{"karmaPoints.data", "0"}, {"rate.data", "NO"}}},
      {"a folder in the journal's place", true, true, {{"karmaPoints.data", "0"}, {"rate.data", "NO"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::resetFolder(root, {{"karmaPoints.data", "0"}, {"rate.data", "NO"}});
    if (c.folderInTheJournalsPlace) fs::create_directory(root / journal::kFileName);
    engine::clearLoggedErrors();
    {
      Documents docs(root);
      docs.injectFaults(testing_support::failOn(engine::DiskStep::Write, {journal::kFileName}));
      ASSERT_TRUE(docs.write(DocumentUnit{{"karmaPoints.data", "50000"}, {"rate.data", "SI"}}));
      docs.flush();
      EXPECT_EQ(fileBytes(root / "karmaPoints.data"), "0");
      if (c.roomLater) docs.injectFaults(nullptr);
      ASSERT_TRUE(docs.write("karmaPoints.data", "100000"));
      docs.flush();
      EXPECT_EQ(docs.read("karmaPoints.data"), "100000");
      EXPECT_EQ(docs.read("rate.data"), "SI");
      EXPECT_EQ(engine::loggedErrors().size(), 1u);
    }
    if (c.folderInTheJournalsPlace) {
      EXPECT_TRUE(fs::is_directory(root / journal::kFileName));
      fs::remove(root / journal::kFileName);
    }
    EXPECT_EQ(folderFiles(), c.after);
  }
}

// A second run on a folder another holds changes nothing in it: not the other's journal, not its
// temporaries, not a value. It lives on memory alone, and says so once unless it asked for the lock itself.
TEST_F(DocumentsFolder, AFolderInUseIsLeftAsItIs) {
  namespace journal = engine::documentsJournal;
  put({{"lives.data", "1"},
       {"karmaPoints.data..tmp", "5"},
       {journal::kFileName, journal::encode({{"karmaPoints.data", "0"}, {"lives.data", "6"}})}});
  Documents holder(root);
  ASSERT_EQ(holder.claim(), engine::FolderLock::State::Held);
  const Files before = folderFiles();
  for (const bool asks : {true, false}) {
    SCOPED_TRACE(asks ? "it asks for the lock" : "its first use finds the lock taken");
    engine::clearLoggedErrors();
    {
      Documents second(root);
      if (asks) {
        EXPECT_EQ(second.claim(), engine::FolderLock::State::InUse);
      }
      EXPECT_EQ(second.read("lives.data"), "1");
      ASSERT_TRUE(second.write(DocumentUnit{{"lives.data", "3"}, {"rate.data", "SI"}}));
      ASSERT_TRUE(second.write("jugadas.data", "9"));
      EXPECT_EQ(second.read("lives.data"), "3");
      second.flush();
    }
    EXPECT_EQ(folderFiles(), before);
    EXPECT_EQ(engine::loggedErrors().size(), asks ? 0u : 1u);
  }
}

// Runs one after another on one folder each take the lock, which goes with its holder.
TEST_F(DocumentsFolder, TheLockGoesWithItsHolder) {
  for (int run = 0; run < 3; ++run) {
    Documents docs(root);
    ASSERT_TRUE(docs.write("jugadas.data", std::to_string(run)));
    docs.flush();
    Documents other(root);
    EXPECT_EQ(other.claim(), engine::FolderLock::State::InUse) << "run " << run;
  }
  Documents last(root);
  EXPECT_EQ(last.claim(), engine::FolderLock::State::Held);
  EXPECT_EQ(last.read("jugadas.data"), "2");
}

// A value file that is there but can't be read may hold good progress: it reads as no value, is logged
// once with its error, and stays as it is until the value is written.
TEST_F(DocumentsFolder, AValueFileThatCannotBeReadIsLeftAsItIs) {
  struct Case {
    const char* what;
    bool injected;  // else: no permission to read it, which stops nobody but root
  };
  for (const Case c : {Case{"an I/O error", true}, Case{"no permission", false}}) {
    SCOPED_TRACE(c.what);
    if (!c.injected && ::geteuid() == 0) continue;
    testing_support::resetFolder(root, {{"lives.data", "3"}, {"rate.data", "SI"}});
    engine::clearLoggedErrors();
    Documents docs(root);
    if (c.injected)
      docs.injectFaults(testing_support::failOn(engine::DiskStep::Read, {"lives.data"}, EIO));
    else
      ASSERT_EQ(::chmod((root / "lives.data").c_str(), 0), 0);
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(docs.read("lives.data"), std::nullopt);
      EXPECT_TRUE(docs.unreadable("lives.data"));
    }
    EXPECT_EQ(docs.read("rate.data"), "SI");
    EXPECT_EQ(docs.read("video.num"), std::nullopt);
    EXPECT_FALSE(docs.unreadable("rate.data"));
    EXPECT_FALSE(docs.unreadable("video.num")) << "a missing file is no unreadable one";
    ASSERT_EQ(engine::loggedErrors().size(), 1u);
    EXPECT_NE(engine::loggedErrors()[0].find((root / "lives.data").string()), std::string::npos);
    const char* why = std::strerror(c.injected ? EIO : EACCES);
    EXPECT_NE(engine::loggedErrors()[0].find(why), std::string::npos);
    docs.flush();
    ::chmod((root / "lives.data").c_str(), 0644);
    EXPECT_EQ(fileBytes(root / "lives.data"), "3");
    ASSERT_TRUE(docs.write("lives.data", "2"));
    EXPECT_FALSE(docs.unreadable("lives.data"));
    docs.flush();
    EXPECT_EQ(fileBytes(root / "lives.data"), "2");
  }
}

// A read that fails says nothing about the value: the run goes on with what it last read from the file or
// wrote to it, logs the failure once, and leaves the file as it is. A value the run never knew reads as none.
TEST_F(DocumentsFolder, AReadThatFailsGivesWhatTheRunLastKnew) {
  put({{"karmaPoints.data", "150000"}, {"resumeLVL.data", "7"}, {"video.num", "2"}});
  Documents docs(root);
  EXPECT_EQ(docs.read("karmaPoints.data"), "150000");
  ASSERT_TRUE(docs.write("resumeLVL.data", "8"));
  docs.flush();
  docs.injectFaults(testing_support::failOn(engine::DiskStep::Read,
                                            {"karmaPoints.data", "resumeLVL.data", "video.num"}, EIO));
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(docs.read("karmaPoints.data"), "150000");
    EXPECT_EQ(docs.read("resumeLVL.data"), "8");
    EXPECT_EQ(docs.read("video.num"), std::nullopt) << "never known in this run";
  }
  EXPECT_TRUE(docs.unreadable("karmaPoints.data"));
  const auto& errors = engine::loggedErrors();
  ASSERT_EQ(errors.size(), 3u) << "each file once";
  EXPECT_NE(errors[0].find("karmaPoints.data"), std::string::npos);
  EXPECT_NE(errors[0].find("its value from this run"), std::string::npos) << errors[0];
  docs.flush();
  EXPECT_EQ(folderFiles(), (Files{{"karmaPoints.data", "150000"}, {"resumeLVL.data", "8"}, {"video.num", "2"}}));
}

// A journal that is there but can't be read may be the one record of a purchase half on disk (the credits
// spent, the lives not yet): it is no damage. The run leaves the whole folder as it stands, plays from what
// it can read, logs it once; the first run that reads the journal finishes its unit.
TEST_F(DocumentsFolder, AJournalThatCannotBeReadWaitsForARunThatCan) {
  namespace journal = engine::documentsJournal;
  const Files halfDone = {{"karmaPoints.data", "50000"},
                          {"lives.data", "0"},
                          {"lives.data..tmp", "5"},
                          {journal::kFileName, journal::encode({{"karmaPoints.data", "50000"}, {"lives.data", "5"}})}};
  // What a run that can't read the journal must see; true when it did.
  const auto playsWithoutIt = [](Documents& docs, int error) {
    engine::clearLoggedErrors();
    const DocumentUnit unit{{"rate.data", "SI"}, {"jugadas.data", "1"}};
    const bool read = docs.read("karmaPoints.data") == "50000" && docs.read("lives.data") == "0";
    const bool written = docs.write("lives.data", "4") && docs.write(unit);
    const bool held = read && written && docs.read("lives.data") == "4" && docs.read("rate.data") == "SI";
    docs.flush();
    const auto& errors = engine::loggedErrors();
    return held && errors.size() == 1 && errors[0].find(journal::kFileName) != std::string::npos &&
           errors[0].find(std::strerror(error)) != std::string::npos;
  };
  struct Case {
    const char* what;
    bool injected;  // else: no permission to read it, for an ordinary user
  };
  for (const Case c : {Case{"an I/O error", true}, Case{"no permission", false}}) {
    SCOPED_TRACE(c.what);
    testing_support::resetFolder(root, halfDone);
    if (c.injected) {
      Documents docs(root);
      docs.injectFaults(testing_support::failOn(engine::DiskStep::Read, {journal::kFileName}, EIO));
      EXPECT_TRUE(playsWithoutIt(docs, EIO));
    } else {
      ASSERT_EQ(::chmod(root.c_str(), 0777), 0);
      ASSERT_EQ(::chmod((root / journal::kFileName).c_str(), 0), 0);
      const auto run = testing_support::asOrdinaryUser([&] {
        Documents docs(root);
        return playsWithoutIt(docs, EACCES);
      });
      if (run == testing_support::AsUser::NoSuchUser) continue;
      EXPECT_EQ(run, testing_support::AsUser::Passed);
      ASSERT_EQ(::chmod((root / journal::kFileName).c_str(), 0644), 0);
    }
    EXPECT_EQ(folderFiles(), halfDone) << "nothing in the folder changed";
    Documents next(root);
    EXPECT_EQ(next.read("lives.data"), "5");
    next.flush();
    EXPECT_EQ(folderFiles(), (Files{{"karmaPoints.data", "50000"}, {"lives.data", "5"}}));
  }
}

// The lock is the folder's own. A file of it would be the thing to tamper with: made a folder or a link
// before the first run, or removed while it runs. Whatever is put in the folder or taken from it, a second
// run finds the folder in use and changes nothing in it.
TEST_F(DocumentsFolder, NothingPutInTheFolderOrTakenFromItLetsASecondRunIn) {
  const fs::path lockName = root / "values..lock";
  struct Case {
    const char* what;
    std::function<void()> before, whileHeld;
  };
  const auto removeEverything = [&] {
    for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  };
  const Case cases[] = {
      {"a folder at the lock's name", [&] { fs::create_directory(lockName); }, [] {}},
      {"a link to a device at the lock's name", [&] { fs::create_symlink("/dev/null", lockName); }, [] {}},
      {"a link to nowhere at the lock's name", [&] { fs::create_symlink(root / "nowhere", lockName); }, [] {}},
      {"every file removed while the first run holds the folder", [] {}, removeEverything},
  };
  // What stands in the folder, by name (a folder or a link holds no bytes to compare).
  const auto standing = [&] {
    std::map<std::string, std::string> names;
    for (const auto& e : fs::directory_iterator(root))
      names[e.path().filename().string()] = e.is_regular_file() ? fileBytes(e.path()) : "";
    return names;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::resetFolder(root, {{"lives.data", "1"}});
    c.before();
    engine::clearLoggedErrors();
    Documents first(root);
    ASSERT_EQ(first.claim(), engine::FolderLock::State::Held);
    c.whileHeld();
    const auto before = standing();
    {
      Documents second(root);
      EXPECT_EQ(second.claim(), engine::FolderLock::State::InUse);
      ASSERT_TRUE(second.write("lives.data", "0"));
      second.flush();
    }
    EXPECT_EQ(standing(), before);
    EXPECT_TRUE(engine::loggedErrors().empty()) << engine::loggedErrors().front();
  }
}

// A folder that can't be locked at all lets the run go on, and says so: a second run could use it too.
TEST_F(DocumentsFolder, AFolderThatCannotBeLockedIsSaidSo) {
  const auto saysSo = [](Documents& docs, const fs::path& folder) {
    engine::clearLoggedErrors();
    const bool unlocked = docs.claim() == engine::FolderLock::State::Unlocked;
    const auto& errors = engine::loggedErrors();
    return unlocked && !errors.empty() && errors[0].find("could not be locked") != std::string::npos &&
           errors[0].find(folder.string()) != std::string::npos;
  };
  {
    SCOPED_TRACE("a folder that can't be made");
    std::ofstream(root / "file") << "x";
    Documents docs(root / "file" / "sub");
    EXPECT_TRUE(saysSo(docs, root / "file" / "sub")) << engine::loggedErrors().size();
  }
  SCOPED_TRACE("a folder an ordinary user may write in but not open");
  const fs::path folder = root / "unreadable";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
  const auto run = testing_support::asOrdinaryUser([&] {
    Documents docs(folder);
    return saysSo(docs, folder);
  });
  ::chmod(folder.c_str(), 0755);
  if (run != testing_support::AsUser::NoSuchUser) {
    EXPECT_EQ(run, testing_support::AsUser::Passed);
  }
}

// A sync of the folder that fails may leave the renames before it unlasting: it is logged once, and the
// journal stays until a sync holds (here the run's next write), so a power cut meanwhile loses no part
// of the unit.
TEST_F(DocumentsFolder, AFolderThatCannotBeSyncedKeepsItsJournal) {
  namespace journal = engine::documentsJournal;
  const DocumentUnit unit{{"karmaPoints.data", "50000"}, {"lives.data", "5"}};
  struct Case {
    const char* what;
    int failingSync;  // counted from 1
    Files left;       // besides the journal
  };
  const Case cases[] = {
      {"the journal's", 1, {{"karmaPoints.data", "150000"}, {"lives.data", "0"}}},
      {"the values'", 2, {{"karmaPoints.data", "50000"}, {"lives.data", "5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::resetFolder(root, {{"karmaPoints.data", "150000"}, {"lives.data", "0"}});
    engine::clearLoggedErrors();
    Documents docs(root);
    docs.injectFaults([n = c.failingSync, syncs = std::make_shared<int>(0)](engine::DiskStep step, const std::string&) {
      return step == engine::DiskStep::Sync && ++*syncs == n ? EIO : 0;
    });
    ASSERT_TRUE(docs.write(unit));
    docs.flush();
    EXPECT_EQ(docs.read("lives.data"), "5");
    ASSERT_EQ(engine::loggedErrors().size(), 1u);
    EXPECT_NE(engine::loggedErrors()[0].find("could not be synced"), std::string::npos) << engine::loggedErrors()[0];
    Files left = folderFiles();
    ASSERT_TRUE(left.contains(journal::kFileName)) << "the journal stays";
    EXPECT_EQ(journal::decode(left[journal::kFileName])->size(), 2u);
    left.erase(journal::kFileName);
    EXPECT_EQ(left, c.left);
    docs.injectFaults(nullptr);
    ASSERT_TRUE(docs.write("jugadas.data", "1"));
    docs.flush();
    EXPECT_EQ(folderFiles(), (Files{{"jugadas.data", "1"}, {"karmaPoints.data", "50000"}, {"lives.data", "5"}}));
  }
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

// A journal's body with its check line, worked out here on its own: the FNV-1a hash of the body.
std::string sealed(const std::string& body) {
  std::uint32_t hash = 2166136261u;
  for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char line[32];
  std::snprintf(line, sizeof line, "check %08x\n", static_cast<unsigned>(hash));
  return body + line;
}

TEST(DocumentsJournal, AUnitComesBackWholeAndNothingElseIsOne) {
  namespace journal = engine::documentsJournal;
  const DocumentUnit unit{{"a.data", ""}, {"b b", std::string("1\n2\0", 4)}, {"c", "end\n"}};
  const std::string text = journal::encode(unit);
  const auto back = journal::decode(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), unit.size());
  for (std::size_t i = 0; i < unit.size(); ++i) {
    EXPECT_EQ((*back)[i].name, unit[i].name);
    EXPECT_EQ((*back)[i].content, unit[i].content);
  }
  for (std::size_t cut = 0; cut < text.size(); ++cut)
    EXPECT_EQ(journal::decode(text.substr(0, cut)), std::nullopt) << "cut at " << cut;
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
  for (const char* t : bad) EXPECT_EQ(journal::decode(sealed(t)), std::nullopt) << t;
  EXPECT_EQ(text, sealed(text.substr(0, text.size() - 15)));
  EXPECT_TRUE(journal::decode(sealed("unit 0\nend\n")));
  EXPECT_EQ(journal::decode("unit 0\nend\n"), std::nullopt) << "no check line";
  EXPECT_EQ(journal::decode("unit 0\nend\ncheck 00000000\n"), std::nullopt) << "a wrong check";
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
