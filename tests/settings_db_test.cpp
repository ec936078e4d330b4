/*
 * Runs the settings store against real SQLite files in a temporary folder for each test. saveVar()
 * writes a value to memory and to the table, loadVar() reads the table, and getVar() and setVar()
 * deal with memory alone, so the tests can tell the two places apart. The table is also read
 * through a separate connection, which shows what is really in the file. Errors go to a log shared
 * by the whole process; creating the folder clears it, so the folder has to come before the store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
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
  // The last three hold what quote() returns: NULL for no value, text in single quotes, numbers
  // bare. An empty text and a missing one therefore differ.
  std::string name, type, text, number, flag;
  bool operator==(const Row&) const = default;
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
  // SQLite can't open a folder as a database file.
  std::filesystem::create_directory(folder.db());  // a folder where the file should be
  Store store(folder.path);
  EXPECT_FALSE(store.hasDatabase());
  EXPECT_FALSE(store.saveVar("volume", 0.5));
  EXPECT_EQ(store.loadVar("volume"), Value());
  EXPECT_FALSE(engine::loggedErrors().empty());
}

TEST(SettingsDb, ADatabaseThatCantBeWrittenFailsEachCallAndRecovers) {
  Folder folder;
  Store store(folder.path);
  ASSERT_TRUE(store.saveVar("volume", 0.5));
  // Another program holds the file: nothing can be read or written until it lets go.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(folder.db().c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once instead of at the first write, and here it keeps readers out
  // as well.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Cleared after the set-up, so that the count below covers just the two calls that fail.
  engine::clearLoggedErrors();
  EXPECT_FALSE(store.saveVar("volume", 0.25));
  EXPECT_EQ(store.loadVar("volume"), Value());
  EXPECT_EQ(engine::loggedErrors().size(), 2u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same store works again once the lock is gone, without being reopened.
  EXPECT_EQ(store.loadVar("volume"), Value(0.5)) << "the failed save changed nothing";
  EXPECT_TRUE(store.saveVar("volume", 0.25));
  EXPECT_EQ(store.loadVar("volume"), Value(0.25));
}

}  // namespace
