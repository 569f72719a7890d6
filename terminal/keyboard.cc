#include "terminal/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace yy {

Keyboard::Keyboard(int fd, bool utf8, int escape_wait_ms) : fd_(fd), escape_wait_ms_(escape_wait_ms), decoder_(utf8) {}

Keyboard::Event Keyboard::next(int wake_fd, int* code) {
  for (;;) {
    if (std::optional<int> c = decoder_.next()) {
      *code = *c;
      return Event::kKey;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    int n = ::poll(fds, wake_fd >= 0 ? 2 : 1, decoder_.pending() ? escape_wait_ms_ : -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Event::kClosed;
    }
    if (n == 0) {
      decoder_.expire();
      continue;
    }
    if (wake_fd >= 0 && (fds[1].revents & POLLIN) != 0) return Event::kWake;
    if (fds[0].revents != 0) {
      char buf[256];
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        return Event::kClosed;
      }
    }
  }
}

}  // namespace yy
