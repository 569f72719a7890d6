// Runs a piece of a test in a child process, so that limits such as a
// maximum file size (a full disk) or another user apply to it alone.
#ifndef YY_TESTS_CHILD_PROCESS_H_
#define YY_TESTS_CHILD_PROCESS_H_

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace yy {

struct ChildLimits {
  std::optional<rlim_t> max_file_size;  // writes past it fail with EFBIG
  std::optional<uid_t> user;            // run as this user (and its group id)
};

inline ChildLimits file_size_limit(rlim_t bytes) {
  ChildLimits limits;
  limits.max_file_size = bytes;
  return limits;
}

// Runs `body` in a child with `limits` and returns its result, or -1 when the
// child did not exit normally.
inline int run_in_child(const std::function<int()>& body, const ChildLimits& limits = {}) {
  std::fflush(nullptr);  // or the child writes the parent's buffered output again
  pid_t pid = ::fork();
  if (pid == 0) {
    if (limits.user) {
      if (::setgid(*limits.user) != 0 || ::setuid(*limits.user) != 0) ::_exit(120);
    }
    if (limits.max_file_size) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl = {*limits.max_file_size, *limits.max_file_size};
      if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(121);
    }
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace yy

#endif  // YY_TESTS_CHILD_PROCESS_H_
