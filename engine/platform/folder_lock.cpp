#include "engine/platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::State FolderLock::take(const std::filesystem::path& folder) {
  if (fd_ >= 0) return State::Held;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem_ = std::strerror(errno);
    return State::Unlocked;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return State::InUse;
    problem_ = std::strerror(error);
    return State::Unlocked;
  }
  fd_ = fd;
  return State::Held;
}

}  // namespace engine
