#include "engine/platform/documents.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool validName(const std::string& name) {
  if (!name.empty() && name != "." && name.find('/') == std::string::npos && name.find("..") == std::string::npos)
    return true;
  logError("\"" + name + "\" is not a plain file name for a stored value");
  return false;
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself survive a power cut, not only the file's bytes.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path userDataFolder(const std::string& appName) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / appName;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : ".";
  }
  return std::filesystem::path(home) / ".local" / "share" / appName;
}

Documents::Documents(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> Documents::read(const std::string& name) const {
  if (!validName(name)) return std::nullopt;
  std::ifstream in(folder_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

bool Documents::write(const std::string& name, std::string_view content) {
  if (!validName(name)) return false;
  const std::filesystem::path target = folder_ / name;
  auto fail = [&](const std::string& what) {
    logError("the value \"" + target.string() + "\" could not be written: " + what);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return fail(ec.message());

  // Its name holds "..", which no value's name may: a temporary file left by a crash is never taken for a value.
  const std::filesystem::path temp = folder_ / (name + "..tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(std::strerror(error));
  }
  if (crashBeforeRename_) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(renameError));
  }
  syncFolder(folder_);
  return true;
}

}  // namespace engine
