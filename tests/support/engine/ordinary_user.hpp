#pragma once
// Permissions stop nobody who runs as root, as the tests do in CI: a case about a file that can't be read
// runs in a child process as the ordinary user "nobody" there.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

enum class AsUser { Passed, Failed, NoSuchUser };

// `body` (true: what it checked held) in a child process, as "nobody" when this process is root, else as
// this user. NoSuchUser where the system won't switch (a container that maps no such user).
inline AsUser asOrdinaryUser(const std::function<bool()>& body) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return AsUser::Failed;
  switch (WEXITSTATUS(status)) {
    case 0: return AsUser::Passed;
    case 2: return AsUser::NoSuchUser;
    default: return AsUser::Failed;
  }
}

}  // namespace testing_support
