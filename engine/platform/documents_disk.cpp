#include "engine/platform/documents_disk.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace engine {
namespace {

// One write may take only part of the bytes, so the rest is offered again until none is left; a
// signal's interruption is retried.
bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string lastError() { return std::strerror(errno); }

}  // namespace

// A leading dot is fine, but "a..b" is refused like "..". A zero byte would cut the name short in
// the system calls.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

SmallFile readSmallFile(const std::filesystem::path& file, std::size_t limit, int failWith) {
  // Non-blocking: a pipe in a value's place must not hold the caller until someone writes to it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int openError = errno;
    struct stat st{};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return {std::nullopt, std::strerror(openError)};
    return {};
  }
  struct stat st{};
  SmallFile result;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= limit) {
    if (failWith) {
      ::close(fd);
      return {std::nullopt, std::strerror(failWith)};
    }
    // The size can change under us: read one byte past the limit to know a file grew beyond it.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = lastError();
        break;
      }
      got += static_cast<std::size_t>(n);
      if (n == 0 || got == bytes.size()) {
        if (got <= limit) {
          bytes.resize(got);
          result.content = std::move(bytes);
        }
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

DocumentsDisk::DocumentsDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}

SmallFile DocumentsDisk::read(const std::string& name, std::size_t limit) const {
  return readSmallFile(folder_ / name, limit, injected(DiskStep::Read, name));
}

void DocumentsDisk::change(int fd, std::string_view bytes) {
  // With killAt_ at 3 the first two calls return and the third goes on to the kill. At 0 nothing
  // is counted.
  if (killAt_ == 0 || ++changes_ < killAt_) return;
  if (fd >= 0) writeAll(fd, bytes.substr(0, bytes.size() / 2));
  ::raise(SIGKILL);
}

std::string DocumentsDisk::makeFolder() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  return ec ? ec.message() : std::string();
}

std::string DocumentsDisk::writeTemporary(const std::string& name, std::string_view content) {
  const std::filesystem::path temp = folder_ / temporaryName(name);
  if (const int e = injected(DiskStep::Write, name)) return std::strerror(e);
  // Not through a link or into a pipe someone left in its place.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return lastError();
  change(fd, content);
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  std::string error = ok ? std::string() : lastError();
  if (::close(fd) != 0 && ok) error = lastError();
  if (!error.empty()) ::unlink(temp.c_str());
  return error;
}

std::string DocumentsDisk::renameTemporary(const std::string& name) {
  std::string error = rename(temporaryName(name), name);
  if (!error.empty()) ::unlink((folder_ / temporaryName(name)).c_str());
  return error;
}

std::string DocumentsDisk::rename(const std::string& from, const std::string& to) {
  if (const int e = injected(DiskStep::Rename, to)) return std::strerror(e);
  change();
  return ::rename((folder_ / from).c_str(), (folder_ / to).c_str()) == 0 ? std::string() : lastError();
}

std::string DocumentsDisk::remove(const std::string& name) {
  if (const int e = injected(DiskStep::Remove, name)) return std::strerror(e);
  change();
  return ::unlink((folder_ / name).c_str()) == 0 || errno == ENOENT ? std::string() : lastError();
}

std::string DocumentsDisk::syncFolder() {
  if (const int e = injected(DiskStep::Sync, ".")) return std::strerror(e);
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  // EINVAL: a file system that keeps no folder on disk to sync (each rename is as lasting as it gets).
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const std::string error = synced ? std::string() : lastError();
  ::close(fd);
  return error;
}

void DocumentsDisk::removeTemporaries() {
  std::error_code ec;
  // Stepped by hand: the writer thread must not meet an exception.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The suffix is five characters, so a name must stand before it. This also catches the
    // journal's temporary file, but not the journal itself.
    if (name.size() > 5 && name.ends_with("..tmp") && !it->is_directory(ec)) {
      change();
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace engine
