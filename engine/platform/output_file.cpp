#include "engine/platform/output_file.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// SDL_image leaves unchecked both its writes and the close of a file it opens itself: it writes into
// memory here, and the file is written whole by us.
std::size_t appendBytes(SDL_RWops* rw, const void* bytes, std::size_t size, std::size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
  return count;
}
Sint64 noSize(SDL_RWops*) { return -1; }
Sint64 noSeek(SDL_RWops*, Sint64, int) { return -1; }
std::size_t noRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
int closeNothing(SDL_RWops*) { return 0; }

// Every byte into `fd`, which is closed. Empty on success, else what failed.
std::string writeAndClose(int fd, std::string_view bytes) {
  std::string error;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing was written";
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

}  // namespace

std::string writeOutputFile(const std::string& file, std::string_view bytes) {
  // A device, a pipe or a link (/dev/stdout, say, which may lead to a file the caller holds open) is written
  // through: a file put in its place would cut the link.
  struct stat st{};
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? std::strerror(errno) : writeAndClose(fd, bytes);
  }
  // Written whole beside it first: a failure leaves no file, or the one that was there, never a cut one.
  const std::string aside = file + "." + std::to_string(::getpid()) + ".part";
  const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return std::strerror(errno);
  std::string error = writeAndClose(fd, bytes);
  if (error.empty() && ::rename(aside.c_str(), file.c_str()) != 0) error = std::strerror(errno);
  if (!error.empty()) ::unlink(aside.c_str());
  return error;
}

std::string writePngFile(SDL_Surface* surface, const std::string& file) {
  std::string png;
  SDL_RWops* memory = SDL_AllocRW();
  if (!memory) return SDL_GetError();
  memory->size = noSize;
  memory->seek = noSeek;
  memory->read = noRead;
  memory->write = appendBytes;
  memory->close = closeNothing;
  memory->hidden.unknown.data1 = &png;
  const bool encoded = IMG_SavePNG_RW(surface, memory, 0) == 0;
  SDL_FreeRW(memory);
  if (!encoded) return SDL_GetError();
  return writeOutputFile(file, png);
}

}  // namespace engine
