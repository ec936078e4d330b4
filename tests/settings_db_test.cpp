#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "legacy/settings_db.hpp"

namespace {

using settings_db::Store;
using settings_db::Value;

struct Folder {
  std::filesystem::path path;
  Folder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("glomble-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    engine::setLogQuiet(true);
    engine::clearLoggedErrors();
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path db() const { return path / "settings.db"; }
};

// The table as another program sees it: (name, type, value_string, value_number, value_bool) as text.
struct Row {
  std::string name, type, text, number, flag;
  bool operator==(const Row&) const = default;
};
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
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return std::string(t ? t : "");
    };
    while (s && sqlite3_step(s) == SQLITE_ROW) out.push_back({col(0), col(1), col(2), col(3), col(4)});
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

TEST(SettingsDb, HostileAndOrdinaryValuesComeBackExactly) {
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
  EXPECT_EQ(rows(folder.db()), (std::vector<Row>{{"NUMPLAYERS", "N", "NULL", "2", "NULL"}}));
  for (const char* spelling : {"numPlayers", "NUMPLAYERS", "numplayers", "NuMpLaYeRs"}) EXPECT_EQ(store.loadVar(spelling), Value(2.0));

  store.setVar("speed", 3.0);
  EXPECT_EQ(store.getVar("speed"), Value(3.0));
  EXPECT_EQ(store.getVar("SPEED"), Value());
  EXPECT_EQ(store.loadVar("speed"), Value()) << "setVar leaves the database alone";
  EXPECT_EQ(store.loadVar("never saved"), Value());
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
  Store store(folder.path);
  EXPECT_FALSE(store.hasDatabase());
  EXPECT_FALSE(store.saveVar("volume", 0.5));
  EXPECT_EQ(store.loadVar("volume"), Value());
  EXPECT_EQ(store.getVar("volume"), Value(0.5)) << "memory still works";
  EXPECT_GE(engine::loggedErrors().size(), 3u);
  std::ifstream in(folder.db(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST(SettingsDb, AFileThatCantBeOpened) {
  Folder folder;
  std::filesystem::create_directory(folder.db());  // a folder where the file should be
  Store store(folder.path);
  EXPECT_FALSE(store.hasDatabase());
  EXPECT_FALSE(store.saveVar("volume", 0.5));
  EXPECT_EQ(store.loadVar("volume"), Value());
  EXPECT_FALSE(engine::loggedErrors().empty());
}

// SQLite's busy wait on a clock of its own: no sleep really waits, each is added up, and the first one may
// let another connection's lock go. The store's connection takes it as the default way to the files.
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

  std::function<void()> onFirstSleep;
  double waitedMs() const { return static_cast<double>(sleptMicroseconds_) / 1000; }

private:
  static int sleep(sqlite3_vfs*, int microseconds) {
    WaitClock& clock = *current_;
    clock.sleptMicroseconds_ += microseconds;
    if (auto first = std::exchange(clock.onFirstSleep, nullptr)) first();
    return microseconds;
  }
  static inline WaitClock* current_ = nullptr;
  sqlite3_vfs vfs_{};
  long long sleptMicroseconds_ = 0;
};

// Another program's connection holding the whole file until it lets go.
class OtherWriter {
public:
  explicit OtherWriter(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherWriter() { letGo(); }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;
  void letGo() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

// A lock held while the store opens or saves: the store waits a second or two for it; a lock that lasts
// longer fails that call only, and the next one after it has gone works, opening the database first.
TEST(SettingsDb, AnotherConnectionsLockIsWaitedForAndOutlived) {
  struct Case {
    const char* what;
    bool whileOpening;
    bool letGoWhileWaiting;
  } cases[] = {
      {"at the open, let go while the store waits", true, true},
      {"at the open, held past the wait", true, false},
      {"at a save, let go while the store waits", false, true},
      {"at a save, held past the wait", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    WaitClock clock;
    std::optional<Store> store;
    if (!c.whileOpening) {
      store.emplace(folder.path);
      ASSERT_TRUE(store->saveVar("volume", 0.5));
    }
    OtherWriter other(folder.db());
    if (c.letGoWhileWaiting) clock.onFirstSleep = [&] { other.letGo(); };
    engine::clearLoggedErrors();
    if (c.whileOpening) {
      store.emplace(folder.path);
      EXPECT_EQ(store->hasDatabase(), c.letGoWhileWaiting);
    }
    EXPECT_EQ(store->saveVar("volume", 0.25), c.letGoWhileWaiting);
    if (c.letGoWhileWaiting) {
      EXPECT_GT(clock.waitedMs(), 0);
      EXPECT_TRUE(engine::loggedErrors().empty());
    } else {
      const double calls = c.whileOpening ? 2 : 1;
      EXPECT_GE(clock.waitedMs(), calls * 1000) << "a second or two for each call";
      EXPECT_LE(clock.waitedMs(), calls * 2000);
      EXPECT_EQ(store->loadVar("volume"), Value());
      EXPECT_FALSE(engine::loggedErrors().empty());
      other.letGo();
      EXPECT_EQ(store->loadVar("volume"), c.whileOpening ? Value() : Value(0.5)) << "the failed save changed nothing";
      EXPECT_TRUE(store->hasDatabase());
      EXPECT_TRUE(store->saveVar("volume", 0.25));
    }
    EXPECT_EQ(store->loadVar("volume"), Value(0.25));
  }
}

}  // namespace
