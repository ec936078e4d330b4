#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A stored value's name: a plain file name directly in the folder. Names holding ".." are the folder's
// own (temporary files, the journal, the lock), so no value is ever taken for one of them.
bool isPlainName(std::string_view name);

// What stands at a value's place.
struct SmallFile {
  std::optional<std::string> content;  // none: no value there, or one that can't be read
  std::string error;                   // why a regular file that is there could not be read
};

// The whole content of a regular file of at most `limit` bytes. Anything else (missing, a folder, a
// pipe, a device, a longer file) holds no value; a regular file that can't be opened or read gives its
// error instead (`failWith`, an errno, stands in for one). Opening never blocks.
SmallFile readSmallFile(const std::filesystem::path& file, std::size_t limit, int failWith = 0);

// The steps on the folder's files that tests can make fail.
enum class DiskStep { Read, Write, Rename, Remove, Sync };
// The errno that the step on a file (a value's name or the journal's; "." for the folder's sync) fails
// with; 0 lets it be.
using DiskFaults = std::function<int(DiskStep step, const std::string& name)>;

// The file steps of the documents folder. Each change it makes to the folder (a file's bytes written,
// a rename, a removal) is counted, so that a test can stop the process at any one of them as a crash
// would: `killAtChange` n sends SIGKILL to the process at the n-th change (a file's write is cut after
// half its bytes).
class DocumentsDisk {
public:
  explicit DocumentsDisk(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  void killAtChange(long long n) { killAt_ = n; }
  void injectFaults(DiskFaults faults) { faults_ = std::move(faults); }

  SmallFile read(const std::string& name, std::size_t limit) const;
  // Empty on success, else what failed.
  std::string makeFolder();
  // Writes `name`'s temporary file in full, on disk, ready to be renamed over the value.
  std::string writeTemporary(const std::string& name, std::string_view content);
  std::string renameTemporary(const std::string& name);
  std::string rename(const std::string& from, const std::string& to);
  std::string remove(const std::string& name);
  // Makes the folder's renames and removals survive a power cut. Empty on success, else what failed.
  std::string syncFolder();
  // Removes the temporary files a crash left behind.
  void removeTemporaries();

  static std::string temporaryName(const std::string& name) { return name + "..tmp"; }

private:
  void change(int fd = -1, std::string_view bytes = {});
  int injected(DiskStep step, const std::string& name) const { return faults_ ? faults_(step, name) : 0; }

  std::filesystem::path folder_;
  long long changes_ = 0;
  long long killAt_ = 0;  // 0: never
  DiskFaults faults_;
};

}  // namespace engine
