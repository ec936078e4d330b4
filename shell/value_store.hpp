#pragma once
#include <optional>
#include <string>

// The game's persistence: one small text file per value in the documents folder, holding the value's
// text and nothing else (no line end).
namespace valueStore {

// The largest whole number the game counts exactly: beyond 2^53 a double no longer counts in ones.
inline constexpr long long kLargestCount = 9007199254740992LL;

void storeValue(const std::string& name, const std::string& value);
// A number beyond ±kLargestCount is stored as ±kLargestCount: what a read of it gives.
void storeValue(const std::string& name, long long value);
// The whole content; a file that holds no value (missing, not a small regular file) is created holding
// "0", and "0" is returned. A file that is there but can't be read is left as it is and gives what this
// run last read or stored there, else "0".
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

// The decimal number the whole text spells (blanks around it allowed), if any; one beyond a double's
// range is none.
std::optional<double> number(const std::string& text);
// The same rounded down to a whole number; one beyond ±kLargestCount (a double's range too) reads as the
// nearest count, ±kLargestCount.
std::optional<long long> wholeNumber(const std::string& text);

}  // namespace valueStore
