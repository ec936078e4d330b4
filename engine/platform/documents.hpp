#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/documents_disk.hpp"
#include "engine/platform/documents_journal.hpp"

namespace engine {

// The app's private folder of stored values: one small file per value, directly in the folder.
//
// A write returns at once: one writer thread puts the values into their files in the order they were
// written, each through a temporary file, fsync and rename, so no frame waits for the disk. A read
// gives what was last written, also while it is still on its way to its file. A unit of several values
// is first written whole to a journal, so a crash at any moment leaves all of them or none; a journal
// that a crash left is finished before anything is read.
class Documents {
public:
  // The largest value: a stored value is a few bytes, and a longer file is no value of ours.
  static constexpr std::size_t kMaxValueBytes = 4096;

  // The environment variable `DOCUMENTS_KILL_AT_CHANGE` N (tests) kills the process at the writer's
  // N-th change to the folder, as a crash would.
  explicit Documents(std::filesystem::path folder);
  // Finishes every write first.
  ~Documents();
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The value's content; none when there is no readable value file (missing, not a regular file, or
  // longer than kMaxValueBytes).
  std::optional<std::string> read(const std::string& name);
  // Replaces the file's content. The folder is made on first use. False (with an error logged) for a
  // name that is no plain file name or a content too long to be read back; a file that then can't be
  // written is logged and keeps its old content, while reads in this run give what was written.
  bool write(const std::string& name, std::string_view content);
  // Several files as one unit: after a crash the folder holds all of them new or all of them old.
  // Nothing of a unit with a bad name or content is written.
  bool write(DocumentUnit unit);

  // Waits until every write has reached its file (or failed).
  void flush();

private:
  struct Queued {
    std::uint64_t number;
    DocumentUnit unit;
    bool journaled;  // its journal is already on disk (a crash left it)
  };
  struct Pending {
    std::string content;
    std::uint64_t unit;  // the newest unit that writes it
  };

  void startWriter();
  void writerLoop();
  // The unit into its files; the names that failed.
  std::vector<std::string> apply(const Queued& q);
  void deliverErrors();

  std::filesystem::path folder_;
  DocumentsDisk disk_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;
  std::map<std::string, Pending> pending_;  // written, not yet (or never) in its file
  std::uint64_t nextUnit_ = 1;
  std::uint64_t doneUnit_ = 0;
  std::vector<std::string> errors_;  // the writer's, logged on the caller's thread
  bool stopping_ = false;
  bool started_ = false;
  std::thread writer_;
};

// Where an app keeps its values unless told otherwise: `$XDG_DATA_HOME/APP`, else `~/.local/share/APP`.
std::filesystem::path userDataFolder(const std::string& appName);

}  // namespace engine
