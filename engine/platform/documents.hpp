#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/documents_disk.hpp"
#include "engine/platform/documents_journal.hpp"
#include "engine/platform/folder_lock.hpp"

namespace engine {

// The app's private folder of stored values: one small file per value, directly in the folder.
//
// A write returns at once: one writer thread puts the values into their files in the order they were
// written, each through a temporary file, fsync and rename, so no frame waits for the disk. A read
// gives what was last written, also while it is still on its way to its file. A unit of several values
// is first written whole to a journal, so a crash at any moment leaves all of them or none; a journal
// that a crash left is finished before anything is read.
//
// A unit reaches the disk whole or not at all, also when a write fails (a full disk, an I/O error, a sync
// of the folder that fails): its journal stays until every value of it is in its file and the folder is
// synced, and a value that is not known to be on disk goes again with every later write, as one unit with
// it, so no later write can carry part of a unit to the disk. The values live on in memory meanwhile; the
// first failure is logged.
//
// A read that fails (an I/O error, no permission) is no answer about the value: a journal that can't be
// read leaves the whole folder as it is for the run (a later run that reads it finishes its unit), and a
// value file that can't be read gives the value this run last read or wrote there, if any.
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

  // Makes the folder and takes its lock for as long as this lives; otherwise the first use takes it
  // once the folder is there. While another holds it, nothing in the folder is touched (no journal
  // finished, no temporary removed, nothing written): the values written live in memory only. A lock
  // that can't be had at all is logged, and the run goes on without one.
  FolderLock::State claim();

  // The value's content; none when there is no value file (missing, not a regular file, longer than
  // kMaxValueBytes). A file that is there but can't be read gives what this run last read from it or
  // wrote to it, else none.
  std::optional<std::string> read(const std::string& name);
  // Whether the last read of `name` found a value file there that could not be read (logged once). It
  // is left as it is until `name` is written.
  bool unreadable(const std::string& name);
  // Replaces the file's content. The folder is made on first use. False (with an error logged) for a
  // name that is no plain file name or a content too long to be read back; a file that then can't be
  // written keeps its old content, while reads in this run give what was written.
  bool write(const std::string& name, std::string_view content);
  // Several files as one unit: after a crash or a failed write the folder holds all of them new or all
  // of them old. Nothing of a unit with a bad name or content is written.
  bool write(DocumentUnit unit);

  // Waits until every write has reached its file (or failed).
  void flush();

  // Tests: makes the folder's steps fail from the next read or write on.
  void injectFaults(DiskFaults faults);

private:
  struct Queued {
    std::uint64_t number;
    DocumentUnit unit;
  };

  void startWriter();
  // Under the mutex. None while the folder is not there and `makeFolder` is false.
  std::optional<FolderLock::State> claimFolder(bool makeFolder);
  void writerLoop();
  // The unit with every value still off the disk; the names now in their files.
  std::vector<std::string> apply(const Queued& q);
  bool writeJournal(const DocumentUnit& unit);
  // Each value off the disk into its file; those that fail stay off it.
  std::vector<std::string> writeValues();
  std::string notWritten(const std::string& name, const std::string& error) const;
  void setAsideJournal();
  // After the folder's renames or removals: false (with the failure logged) when they may not last.
  bool synced();
  // The writer's failures: only the first since everything was last on disk is logged.
  void fail(const std::string& error);
  void deliverErrors();

  std::filesystem::path folder_;
  DocumentsDisk disk_;
  FolderLock lock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;
  // Written, not yet (or never) in its file: the newest unit that writes it. Its content is in `known_`.
  std::map<std::string, std::uint64_t> pending_;
  std::set<std::string> unreadable_;
  std::map<std::string, std::string> known_;  // each value as this run last read or wrote it
  std::optional<FolderLock::State> claim_;
  std::uint64_t nextUnit_ = 1;
  std::uint64_t doneUnit_ = 0;
  std::vector<std::string> errors_;  // the writer's, logged on the caller's thread
  bool stopping_ = false;
  bool started_ = false;
  std::thread writer_;

  // The writer's own (set before it starts).
  DocumentUnit offDisk_;        // values not in their files yet, as of the last unit taken
  bool journalOnDisk_ = false;  // then every write goes through a journal of its own
  bool badJournal_ = false;     // found at the start, to be set aside
  bool journalUnread_ = false;  // found at the start and unreadable: the folder is left alone
  bool failing_ = false;
};

// Where an app keeps its values unless told otherwise: `$XDG_DATA_HOME/APP`, else `~/.local/share/APP`.
std::filesystem::path userDataFolder(const std::string& appName);

}  // namespace engine
