#pragma once
#include <filesystem>

namespace engine {

// One run at a time on a folder: an advisory lock (flock) on a file in it, held while this lives and let
// go by the system when the process ends, however it ends.
class FolderLock {
public:
  static constexpr const char* kFileName = "values..lock";
  enum class State { Held, InUse, Unlocked };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Never waits: InUse when another holder has it, Unlocked when no lock can be had in the folder
  // (missing, read-only).
  State take(const std::filesystem::path& folder);

private:
  int fd_ = -1;
};

}  // namespace engine
