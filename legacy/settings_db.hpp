#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/value.hpp"

struct sqlite3;

// The old settings store: values by name in memory and, beside them, the table tb_settings of the SQLite
// file "settings.db", where each setting keeps its kind: "N" number, "C" text, "B" boolean.
namespace settings_db {

// A setting's value: a number, a text or a boolean; none where there is no value.
using Value = engine::Value;

class Store {
public:
  // Opens (or creates) "settings.db" in the folder and makes the table. A file that can't be opened or
  // used as a database, or that another connection keeps locked past the wait every statement allows,
  // leaves the store without one for now: each later database call tries to open it again, and while it
  // still can't, does nothing and says so in the error log; the file is left as it was.
  explicit Store(const std::filesystem::path& documentsFolder);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool hasDatabase() const { return db_ != nullptr; }

  // The in-memory values; names keep their case here.
  Value getVar(const std::string& name) const;
  void setVar(const std::string& name, const Value& value);

  // The row of the name in upper case, by its kind; none for no row, a bad row or a failure. A save of the
  // name that is still kept to be tried again gives its value.
  Value loadVar(const std::string& name);
  // Stores the value (first set in memory), or without one the in-memory value of the name. False, and
  // nothing kept, for no value or a number that is not one. A save the database refuses is kept and false:
  // each later save tries the kept ones again first, and so does the store's close.
  bool saveVar(const std::string& name, const Value& value = {});

private:
  struct Kept {
    std::string name;  // as it was given
    Value value;
  };

  // The open database, opened now when it isn't yet; null while it can't be.
  sqlite3* database();
  // Writes the kept saves, up to the first the database refuses.
  void writeKept();
  bool write(const std::string& upperName, const Value& value);
  void fail(const std::string& what) const;

  std::string file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, Kept> kept_;  // by the name in upper case
};

// Upper case as the table keeps names: ASCII letters only, every other byte as it is.
std::string upperName(const std::string& name);

}  // namespace settings_db
