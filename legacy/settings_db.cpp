#include "legacy/settings_db.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/log.hpp"

namespace settings_db {
namespace {

// Statements are locals of the methods that use them, so they are finalized before the destructor
// closes the connection; sqlite3_close refuses while a statement is still open.
struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Statement(s);
}

bool bindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLite takes the length as an int, so a longer text is refused here instead of being cast to a
  // wrong length. SQLITE_TRANSIENT makes SQLite copy the bytes at once, which lets a caller pass a
  // temporary such as upperName(name).
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// One statement per kind: the kind's own column is written, the other two keep what they hold.
constexpr const char* kSaveNumber =
    "INSERT INTO tb_settings (name, type, value_number) VALUES (?1, 'N', ?2) "
    "ON CONFLICT(name) DO UPDATE SET type = 'N', value_number = excluded.value_number";
constexpr const char* kSaveText =
    "INSERT INTO tb_settings (name, type, value_string) VALUES (?1, 'C', ?2) "
    "ON CONFLICT(name) DO UPDATE SET type = 'C', value_string = excluded.value_string";
constexpr const char* kSaveBool =
    "INSERT INTO tb_settings (name, type, value_bool) VALUES (?1, 'B', ?2) "
    "ON CONFLICT(name) DO UPDATE SET type = 'B', value_bool = excluded.value_bool";

// Long enough for another program's ordinary write, which holds the file for a second or three.
constexpr int kBusyTimeoutMs = 5000;

// Zero as a number only: no value, a text or bytes are something else.
bool holdsZero(sqlite3_stmt* s, int column) {
  const int kind = sqlite3_column_type(s, column);
  return (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && sqlite3_column_double(s, column) == 0;
}

}  // namespace

std::string upperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

Store::Store(const std::filesystem::path& documentsFolder)
    : file_((documentsFolder / "settings.db").string()), values_{{"numPlayers", 2.0}} {
  std::error_code ec;
  std::filesystem::create_directories(documentsFolder, ec);
  database();
}

sqlite3* Store::database() {
  if (db_) return db_;
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    fail("\"" + file_ + "\" can't be opened");
    sqlite3_close(db_);
    db_ = nullptr;
    return nullptr;
  }
  // Another program writing the file holds it for a moment: wait for it rather than fail at once.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A file that is no database, or one locked past the wait, shows only at its first statement.
  const char* table =
      "CREATE TABLE IF NOT EXISTS tb_settings (name VARCHAR(50) PRIMARY KEY, type VARCHAR(1), "
      "value_string TEXT, value_number NUMBER, value_bool INTEGER)";
  if (sqlite3_exec(db_, table, nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail("\"" + file_ + "\" can't be used");
    sqlite3_close(db_);
    db_ = nullptr;
  }
  return db_;
}

Store::~Store() {
  writeKept();
  for (const auto& entry : kept_) fail("\"" + entry.second.name + "\" is lost: it could not be saved");
  sqlite3_close(db_);
}

void Store::fail(const std::string& what) const {
  engine::logError("settings.db: " + what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string()));
}

Value Store::getVar(const std::string& name) const { return engine::lookup(values_, name); }

void Store::setVar(const std::string& name, const Value& value) { values_[name] = value; }

Value Store::loadVar(const std::string& name) {
  if (auto it = kept_.find(upperName(name)); it != kept_.end()) return it->second.value;
  if (!database()) {
    fail("no database to load \"" + name + "\" from");
    return {};
  }
  Statement s = prepare(db_, "SELECT type, value_string, value_number, value_bool FROM tb_settings WHERE name = ?1");
  if (!s || !bindText(s.get(), 1, upperName(name))) {
    fail("loading \"" + name + "\" failed");
    return {};
  }
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) {
    fail("loading \"" + name + "\" failed");
    return {};
  }
  const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  const std::string type = typeText ? typeText : "";
  if (type == "N") {
    if (sqlite3_column_type(s.get(), 2) == SQLITE_NULL) return {};
    return sqlite3_column_double(s.get(), 2);
  }
  if (type == "C") {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 1)));
  }
  if (type == "B") return !holdsZero(s.get(), 3);
  return {};
}

bool Store::saveVar(const std::string& name, const Value& value) {
  if (engine::isSet(value))
    setVar(name, value);
  const Value saved = engine::isSet(value) ? value : getVar(name);
  if (!engine::isSet(saved)) return false;
  // SQLite keeps no NaN: it would come back as no value at all.
  if (const auto* number = std::get_if<double>(&saved); number && std::isnan(*number)) return false;
  const std::string upper = upperName(name);
  kept_.insert_or_assign(upper, Kept{name, saved});
  writeKept();
  return !kept_.contains(upper);
}

void Store::writeKept() {
  if (kept_.empty()) return;
  if (!database()) {
    fail("no database to save \"" + kept_.begin()->second.name + "\" in; it is kept to be saved later");
    return;
  }
  // What refuses one save (a lock, a full disk) refuses the rest: one wait is enough.
  for (auto it = kept_.begin(); it != kept_.end(); it = kept_.erase(it)) {
    if (!write(it->first, it->second.value)) {
      fail("saving \"" + it->second.name + "\" failed; it is kept to be saved later");
      return;
    }
  }
}

bool Store::write(const std::string& upperName, const Value& value) {
  const char* sql = std::holds_alternative<double>(value) ? kSaveNumber
                    : std::holds_alternative<std::string>(value) ? kSaveText
                                                                 : kSaveBool;
  Statement s = prepare(db_, sql);
  if (!s || !bindText(s.get(), 1, upperName)) return false;
  bool bound = false;
  if (const auto* number = std::get_if<double>(&value)) {
    bound = sqlite3_bind_double(s.get(), 2, *number) == SQLITE_OK;
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    bound = bindText(s.get(), 2, *text);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    bound = sqlite3_bind_int(s.get(), 2, *flag ? 1 : 0) == SQLITE_OK;
  }
  return bound && sqlite3_step(s.get()) == SQLITE_DONE;
}

}  // namespace settings_db
