#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "legacy/settings_db.hpp"

namespace {

using settings_db::Store;
using settings_db::Value;

// Declared before the store in each test and therefore destroyed after it, so the store is gone
// when its files are removed.
struct Folder {
  std::filesystem::path path;
  Folder() {
    // The process id keeps test programs that run side by side apart, the counter keeps apart the
    // folders within one program.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("glomble-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are used again, so an earlier run that was cut short may have left a folder of
    // this name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    engine::setLogQuiet(true);
    engine::clearLoggedErrors();
  }
  ~Folder() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path db() const { return path / "settings.db"; }
};

// The table as another program sees it: (name, type, value_string, value_number, value_bool) as text.
struct Row {
  std::string name, type, text, number, flag;
  bool operator==(const Row&) const = default;
  friend void PrintTo(const Row& r, std::ostream* os) {
    *os << "(" << r.name << ", " << r.type << ", " << r.text << ", " << r.number << ", " << r.flag << ")";
  }
};
// An empty result means an empty table, but also a file that can't be opened or has no such table.
std::vector<Row> rows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::vector<Row> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name, type, quote(value_string), quote(value_number), quote(value_bool) FROM "
                       "tb_settings ORDER BY name",
                       -1, &s, nullptr);
    auto col = [&](int i) {
      // The pointer is null for an SQL NULL and is valid only until the next step, so the text is
      // copied at once.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return std::string(t ? t : "");
    };
    while (s && sqlite3_step(s) == SQLITE_ROW) out.push_back({col(0), col(1), col(2), col(3), col(4)});
    sqlite3_finalize(s);
  }
  // SQLite hands out a connection even when opening fails, so it is closed on that path too.
  sqlite3_close(db);
  return out;
}

TEST(SettingsDb, HostileAndOrdinaryValuesComeBackExactly) {
  // The numbers include 2 to the power of 53, the largest finite double and the one nearest to
  // zero. The names must stay different in upper case, or two of them would share a row and the
  // count below would be too small.
  const std::vector<std::pair<std::string, Value>> table{
      {"volume", 0.5},
      {"playerName", std::string("Ann")},
      {"it's", std::string("O'Brien \"the\" best")},
      {"x'); DROP TABLE tb_settings;--", std::string("'; DROP TABLE tb_settings;--")},
      {"emptyText", std::string()},
      {"", 1.0},
      {"withNul", std::string("a\0b", 3)},
      {"notUtf8", std::string("\xff\xfe\x80")},
      {"unicode", std::string("Ünïcødé ✓")},
      {"largest whole", 9007199254740992.0},
      {"huge", 1.7976931348623157e308},
      {"tiny", -4.9e-324},
      {"tenth", 0.1},
      {"negative", -123456789012345.0},
      {"on", true},
      {"off", false},
  };
  Folder folder;
  {
    // The inner block ends this store before the next one opens, so the values come from the file
    // and not from memory.
    Store store(folder.path);
    ASSERT_TRUE(store.hasDatabase());
    for (const auto& [name, value] : table) EXPECT_TRUE(store.saveVar(name, value)) << name;
  }
  Store reopened(folder.path);
  for (const auto& [name, value] : table) EXPECT_EQ(reopened.loadVar(name), value) << name;
  EXPECT_EQ(rows(folder.db()).size(), table.size()) << "no statement ran what a name or value holds";
  EXPECT_TRUE(engine::loggedErrors().empty());
}

TEST(SettingsDb, NamesAreUpperCaseInTheTableOnly) {
  Folder folder;
  Store store(folder.path);
  // Right after loading, the value in memory is saved.
  EXPECT_TRUE(store.saveVar("numPlayers"));
  // The test never set numPlayers: 2 is the value the store itself starts with. The type N marks
  // the number column as the one in use.
  EXPECT_EQ(rows(folder.db()), (std::vector<Row>{{"NUMPLAYERS", "N", "NULL", "2", "NULL"}}));
  for (const char* spelling : {"numPlayers", "NUMPLAYERS", "numplayers", "NuMpLaYeRs"}) EXPECT_EQ(store.loadVar(spelling), Value(2.0));

  store.setVar("speed", 3.0);
  EXPECT_EQ(store.getVar("speed"), Value(3.0));
  // Names in memory keep their case, unlike those in the table.
  EXPECT_EQ(store.getVar("SPEED"), Value());
  EXPECT_EQ(store.loadVar("speed"), Value()) << "setVar leaves the database alone";
  EXPECT_EQ(store.loadVar("never saved"), Value());
  // With no value given and none in memory there is nothing to save, and no row is added.
  EXPECT_FALSE(store.saveVar("no value anywhere"));
  EXPECT_EQ(rows(folder.db()).size(), 1u);
}

TEST(SettingsDb, ANewKindRewritesTheTypeAndItsColumn) {
  Folder folder;
  Store store(folder.path);
  store.saveVar("level", std::string("seven"));
  store.saveVar("level", 7.0);
  EXPECT_EQ(store.loadVar("level"), Value(7.0));
  EXPECT_EQ(store.getVar("level"), Value(7.0));
  // The type says which column counts. Saving 7 sets N and the number but doesn't clear the text,
  // so a reader must look at the type first.
  EXPECT_EQ(rows(folder.db()), (std::vector<Row>{{"LEVEL", "N", "'seven'", "7", "NULL"}})) << "the old column keeps its stale text";
  store.saveVar("level", false);
  EXPECT_EQ(store.loadVar("level"), Value(false));
  store.saveVar("level", true);
  EXPECT_EQ(store.loadVar("level"), Value(true));
  EXPECT_EQ(rows(folder.db()), (std::vector<Row>{{"LEVEL", "B", "'seven'", "7", "1"}}));
}

// A boolean row written by another program: false only where value_bool is 0.
TEST(SettingsDb, ABooleanIsFalseOnlyForZero) {
  const struct {
    const char* valueBool;  // as SQL
    bool read;
  } cases[] = {
      {"0", false},   {"0.0", false},  {"-0.0", false}, {"'0'", false}, {"1", true},     {"2", true},
      {"-1", true},   {"0.5", true},   {"NULL", true},  {"'abc'", true}, {"''", true},   {"x'00'", true},
      {"'false'", true},
  };
  Folder folder;
  Store store(folder.path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(folder.db().c_str(), &other), SQLITE_OK);
  for (const auto& c : cases) {
    const std::string insert =
        std::string("INSERT OR REPLACE INTO tb_settings (name, type, value_bool) VALUES ('FLAG', 'B', ") + c.valueBool + ")";
    ASSERT_EQ(sqlite3_exec(other, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.valueBool;
    EXPECT_EQ(store.loadVar("flag"), Value(c.read)) << c.valueBool;
  }
  sqlite3_close(other);
}

TEST(SettingsDb, NotANumberIsNotStored) {
  Folder folder;
  Store store(folder.path);
  EXPECT_FALSE(store.saveVar("nan", std::nan("")));
  EXPECT_TRUE(rows(folder.db()).empty());
}

// Whatever is wrong with the file, every call does nothing, says so, and the file stays as it was.
TEST(SettingsDb, AFileThatIsNoDatabaseIsLeftAlone) {
  Folder folder;
  const std::string junk(4096, '\x5a');
  std::ofstream(folder.db(), std::ios::binary) << junk;
  {
    Store store(folder.path);
    EXPECT_FALSE(store.hasDatabase());
    EXPECT_FALSE(store.saveVar("volume", 0.5));
    EXPECT_EQ(store.loadVar("level"), Value());
    EXPECT_EQ(store.loadVar("volume"), Value(0.5)) << "kept for a later try";
    EXPECT_EQ(store.getVar("volume"), Value(0.5)) << "memory still works";
    EXPECT_GE(engine::loggedErrors().size(), 3u);
  }
  EXPECT_NE(engine::loggedErrors().back().find("\"volume\" is lost"), std::string::npos) << "tried at the close too";
  std::ifstream in(folder.db(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST(SettingsDb, AFileThatCantBeOpened) {
  Folder folder;
  std::filesystem::create_directory(folder.db());  // a folder where the file should be
  Store store(folder.path);
  EXPECT_FALSE(store.hasDatabase());
  EXPECT_FALSE(store.saveVar("volume", 0.5));
  EXPECT_EQ(store.loadVar("level"), Value());
  EXPECT_FALSE(engine::loggedErrors().empty());
}

// SQLite's busy wait on a clock of its own: no sleep really waits, each is added up and told to `onSleep`,
// which may let another connection's lock go. The store's connection takes it as the default way to the
// files.
class WaitClock {
public:
  WaitClock() {
    vfs_ = *sqlite3_vfs_find(nullptr);
    vfs_.zName = "glomble-wait-clock";
    vfs_.xSleep = &WaitClock::sleep;
    current_ = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~WaitClock() {
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  WaitClock(const WaitClock&) = delete;
  WaitClock& operator=(const WaitClock&) = delete;

  std::function<void(double waitedMs)> onSleep;
  double waitedMs() const { return static_cast<double>(sleptMicroseconds_) / 1000; }

private:
  static int sleep(sqlite3_vfs*, int microseconds) {
    WaitClock& clock = *current_;
    clock.sleptMicroseconds_ += microseconds;
    if (clock.onSleep) clock.onSleep(clock.waitedMs());
    return microseconds;
  }
  static inline WaitClock* current_ = nullptr;
  sqlite3_vfs vfs_{};
  long long sleptMicroseconds_ = 0;
};

// Another program's connection holding the file until it lets go: a write lock lets readers on, an
// exclusive one doesn't.
class OtherWriter {
public:
  enum Lock { Write, Exclusive };
  OtherWriter(const std::filesystem::path& file, Lock lock) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, lock == Write ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherWriter() { letGo(); }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;
  // Lets go once the store has waited that long.
  void holdFor(WaitClock& clock, double ms) {
    clock.onSleep = [this, ms](double waited) {
      if (waited >= ms) letGo();
    };
  }
  void letGo() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

// A lock that another program holds for a few seconds is waited out, at the open, a save or a read.
TEST(SettingsDb, AnotherProgramsOrdinaryLockIsWaitedFor) {
  enum Call { Open, Save, Load };
  struct Case {
    const char* what;
    Call call;
    OtherWriter::Lock lock;
    double heldMs;
  } cases[] = {
      {"a save under a write lock of 1.2 s", Save, OtherWriter::Write, 1200},
      {"a save under a write lock of 3 s", Save, OtherWriter::Write, 3000},
      {"a save under an exclusive lock of 3 s", Save, OtherWriter::Exclusive, 3000},
      {"a read under an exclusive lock of 2 s", Load, OtherWriter::Exclusive, 2000},
      {"the open under an exclusive lock of 3 s", Open, OtherWriter::Exclusive, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    WaitClock clock;
    std::optional<Store> store;
    if (c.call != Open) {
      store.emplace(folder.path);
      ASSERT_TRUE(store->saveVar("volume", 0.5));
    } else {
      Store(folder.path).saveVar("volume", 0.5);
    }
    OtherWriter other(folder.db(), c.lock);
    other.holdFor(clock, c.heldMs);
    engine::clearLoggedErrors();
    switch (c.call) {
      case Open:
        store.emplace(folder.path);
        EXPECT_TRUE(store->hasDatabase());
        EXPECT_EQ(store->loadVar("volume"), Value(0.5));
        break;
      case Save:
        EXPECT_TRUE(store->saveVar("volume", 0.25));
        EXPECT_EQ(rows(folder.db()), (std::vector<Row>{{"VOLUME", "N", "NULL", "0.25", "NULL"}}));
        break;
      case Load:
        EXPECT_EQ(store->loadVar("volume"), Value(0.5));
        break;
    }
    EXPECT_GE(clock.waitedMs(), c.heldMs);
    EXPECT_TRUE(engine::loggedErrors().empty());
  }
}

// A lock held past the wait: the call waits a few seconds, no more, and a save it refuses is kept, read
// back as saved, and made at the next save or when the store closes; lost, and said so, only when the lock
// outlasts the store.
TEST(SettingsDb, ASaveRefusedPastTheWaitIsKeptAndMadeLater) {
  enum Then { NextSave, Close, HeldThroughTheClose };
  struct Case {
    const char* what;
    bool whileOpening;
    Then then;
  } cases[] = {
      {"made at the next save", false, NextSave},
      {"made at the close", false, Close},
      {"refused at the open too, made at the next save", true, NextSave},
      {"refused at the open too, made at the close", true, Close},
      {"held through the close", false, HeldThroughTheClose},
  };
  const Row volumeBefore{"VOLUME", "N", "NULL", "0.5", "NULL"}, volumeAfter{"VOLUME", "N", "NULL", "0.25", "NULL"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    WaitClock clock;
    Store(folder.path).saveVar("volume", 0.5);
    std::optional<Store> store;
    if (!c.whileOpening) store.emplace(folder.path);
    auto other = std::make_unique<OtherWriter>(folder.db(), OtherWriter::Exclusive);
    engine::clearLoggedErrors();
    if (c.whileOpening) {
      store.emplace(folder.path);
      EXPECT_FALSE(store->hasDatabase());
    }
    EXPECT_FALSE(store->saveVar("volume", 0.25));
    const double calls = c.whileOpening ? 2 : 1;
    EXPECT_GE(clock.waitedMs(), calls * 3000) << "longer than an ordinary lock";
    EXPECT_LE(clock.waitedMs(), calls * 10000) << "a stuck lock costs a call seconds, no more";
    EXPECT_FALSE(engine::loggedErrors().empty());
    EXPECT_EQ(store->loadVar("volume"), Value(0.25)) << "kept";

    engine::clearLoggedErrors();
    std::vector<Row> stored{volumeAfter};
    if (c.then == HeldThroughTheClose) {
      store.reset();
      EXPECT_EQ(engine::loggedErrors().size(), 2u) << "the failed save, then the loss";
      EXPECT_NE(engine::loggedErrors().back().find("\"volume\" is lost"), std::string::npos);
      other.reset();
      stored = {volumeBefore};
    } else {
      other.reset();
      EXPECT_EQ(rows(folder.db()), std::vector<Row>{volumeBefore}) << "not made yet";
      if (c.then == NextSave) {
        EXPECT_TRUE(store->saveVar("level", 3.0));
        stored.insert(stored.begin(), {"LEVEL", "N", "NULL", "3", "NULL"});
        EXPECT_EQ(rows(folder.db()), stored);
      }
      store.reset();
      EXPECT_TRUE(engine::loggedErrors().empty());
    }
    EXPECT_EQ(rows(folder.db()), stored);
  }
}

}  // namespace
