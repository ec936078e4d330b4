#pragma once
#include <optional>
#include <string>

// The game's persistence: one small text file per value in the documents folder, holding the value's
// text and nothing else (no line end).
namespace valueStore {

void storeValue(const std::string& name, const std::string& value);
void storeValue(const std::string& name, long long value);
// The whole content; a file that holds no value (missing, not a small regular file) is created holding
// "0", and "0" is returned. A file that is there but can't be read gives "0" and is left as it is.
std::string readValue(const std::string& name);
// Whether the last read of the file found it there but unreadable, and nothing has stored it since.
bool unreadable(const std::string& name);

// While one lives, the values stored are one unit: a crash leaves all of them stored or none. Reads see
// them at once. A unit opened inside another joins it; the outermost one stores them when it ends.
class Unit {
public:
  Unit();
  ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
};

// The decimal number the whole text spells (blanks around it allowed), if any.
std::optional<double> number(const std::string& text);
// The same, as a whole number when it is one that fits.
std::optional<long long> wholeNumber(const std::string& text);

}  // namespace valueStore
