#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace yy {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_ending_caught = 0;
volatile sig_atomic_t g_emergency_ready = 0;
int g_tty_fd = -1;
int g_out_fd = -1;
termios g_modes;
char g_restore[256];
std::size_t g_restore_size = 0;

void on_signal(int sig) {
  const int saved_errno = errno;
  if (is_ending_signal(sig)) {
    if (g_ending_caught) {
      // The first one was never acted on: hand the terminal back from here.
      if (g_emergency_ready) {
        ::tcsetattr(g_tty_fd, TCSANOW, &g_modes);
        ssize_t ignored = ::write(g_out_fd, g_restore, g_restore_size);
        (void)ignored;
      }
      ::signal(sig, SIG_DFL);
      ::raise(sig);  // delivered as this handler returns
      errno = saved_errno;
      return;
    }
    g_ending_caught = 1;
  }
  const auto byte = static_cast<unsigned char>(sig);
  ssize_t ignored = ::write(g_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

void set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int s : kCaught) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

bool is_ending_signal(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT; }

Status catch_terminal_signals() {
  if (g_pipe[0] >= 0) return Status();
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Status::error(Status::Code::kCannotOpen, std::strerror(errno));
  }
  g_ending_caught = 0;
  for (int sig : kCaught) set_handler(sig, on_signal);
  return Status();
}

void release_terminal_signals() {
  if (g_pipe[0] < 0) return;
  for (int sig : kCaught) set_handler(sig, SIG_DFL);
  g_emergency_ready = 0;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int terminal_signal_fd() { return g_pipe[0]; }

std::uint64_t take_terminal_signals() {
  std::uint64_t caught = 0;
  if (g_pipe[0] < 0) return caught;
  unsigned char buf[64];
  ssize_t n;
  while ((n = ::read(g_pipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] < 64) caught |= std::uint64_t{1} << buf[i];
    }
  }
  return caught;
}

void set_emergency_restore(int tty_fd, const termios& modes, int out_fd, std::string_view restore) {
  g_emergency_ready = 0;
  g_tty_fd = tty_fd;
  g_out_fd = out_fd;
  g_modes = modes;
  g_restore_size = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_size);
  g_emergency_ready = 1;
}

void stop_like_ctrl_z() {
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &old);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, &before);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &old, nullptr);
}

void end_by_signal(int sig) {
  release_terminal_signals();
  ::signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace yy
