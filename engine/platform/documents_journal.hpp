#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One file's new content within a unit of writes.
struct DocumentWrite {
  std::string name;
  std::string content;
};
using DocumentUnit = std::vector<DocumentWrite>;

// A unit of several files as one journal file: written whole before any of its files, so that a crash
// part-way through them can be finished at the next start. Its last line is a checksum of all the text
// before it.
namespace documentsJournal {

inline constexpr const char* kFileName = "values..journal";
// Where a journal that is no whole unit is set aside, never applied.
inline constexpr const char* kSetAsideName = "values..journal.bad";

std::string encode(const DocumentUnit& unit);
// `body` with its checksum line appended: what encode ends with.
std::string sealed(std::string body);
// None unless the text is exactly one whole unit of plain names with its checksum (a cut or altered
// journal is no unit).
std::optional<DocumentUnit> decode(std::string_view text);

}  // namespace documentsJournal
}  // namespace engine
