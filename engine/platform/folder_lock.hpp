#pragma once
#include <filesystem>
#include <string>

namespace engine {

// One run at a time on a folder: an advisory lock (flock) on the folder itself, held while this lives and
// let go by the system when the process ends, however it ends. No file of the lock stands in the folder,
// so nothing put in its place or removed from it can let a second run in.
class FolderLock {
public:
  enum class State { Held, InUse, Unlocked };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Never waits: InUse when another holder has it, Unlocked when no lock can be had on the folder
  // (missing, unreadable, a file system without locks; `problem` says why).
  State take(const std::filesystem::path& folder);
  const std::string& problem() const { return problem_; }

private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace engine
