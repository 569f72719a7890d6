// Another user for the tests that need one (a link planted by someone else,
// a file the runner does not own): only root can take that part, so those
// tests are skipped, with the reason, when not run as root.
#ifndef YY_TESTS_OTHER_USER_H_
#define YY_TESTS_OTHER_USER_H_

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "tests/child_process.h"

namespace yy {

// The user "nobody" and its group, on Debian.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

inline bool running_as_root() { return ::geteuid() == 0; }

#define YY_SKIP_UNLESS_ROOT()                                                           \
  do {                                                                                  \
    if (!::yy::running_as_root()) GTEST_SKIP() << "needs root, to act as another user"; \
  } while (0)

// Runs `body` in a child as kOtherUser with the primary group kOtherGroup
// and the supplementary `groups`; its result, or -1.
inline int run_as_other_user(const std::function<int()>& body, const std::vector<gid_t>& groups = {}) {
  return run_in_child([&] {
    if (::setgroups(groups.size(), groups.data()) != 0) return 122;
    if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) return 120;
    return body();
  });
}

}  // namespace yy

#endif  // YY_TESTS_OTHER_USER_H_
