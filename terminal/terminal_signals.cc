#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace yy {
namespace {

// The signals whose default action ends the process and that come from
// outside (another process, a limit, a timer): the program acts on them
// between keys. The real-time signals, SIGRTMIN to SIGRTMAX, are such
// signals too; their numbers are known only when the program runs.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,  SIGALRM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// The signals that end the process because it cannot go on: a fault of its
// own, an abort. The terminal is handed back in the handler.
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
// Besides Ctrl-Z's SIGTSTP, the signals that only tell the program something.
constexpr int kNoticeSignals[] = {SIGCONT, SIGWINCH};

enum class Kind : unsigned char { kLeftAlone, kEnding, kFault, kStop, kNotice };

// Calls `f(sig, kind)` for every signal above.
template <typename F>
void for_each_signal(F f) {
  for (int sig : kEndingSignals) f(sig, Kind::kEnding);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig, Kind::kEnding);
  for (int sig : kFaultSignals) f(sig, Kind::kFault);
  f(SIGTSTP, Kind::kStop);
  for (int sig : kNoticeSignals) f(sig, Kind::kNotice);
}

int g_pipe[2] = {-1, -1};
// How each signal is caught, and the action it had before; set before the
// handlers are, and read by them.
Kind g_kind[NSIG];
struct sigaction g_previous[NSIG];
volatile sig_atomic_t g_ending_caught = 0;
volatile sig_atomic_t g_emergency_ready = 0;
int g_tty_fd = -1;
int g_out_fd = -1;
termios g_modes;
char g_restore[256];
std::size_t g_restore_size = 0;

void emergency_restore() {
  if (!g_emergency_ready) return;
  ::tcsetattr(g_tty_fd, TCSANOW, &g_modes);
  ssize_t ignored = ::write(g_out_fd, g_restore, g_restore_size);
  (void)ignored;
}

void on_signal(int sig) {
  const int saved_errno = errno;
  if (g_kind[sig] == Kind::kEnding) {
    if (g_ending_caught) {
      // The first one was never acted on: hand the terminal back from here.
      emergency_restore();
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

void on_fault(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  emergency_restore();
  ::sigaction(sig, &g_previous[sig], nullptr);
  // A faulting instruction faults again as this handler returns, now into
  // the action it had before (the default, or a sanitizer's report of the
  // right place); a fault that was sent or raised is raised again.
  const bool refaults =
      info != nullptr && info->si_code > 0 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL);
  if (!refaults) ::raise(sig);
  errno = saved_errno;
}

// Catches `sig` as `kind` asks, unless it would end or stop the program and
// is ignored: whoever ignored it (nohup, a shell without job control, the
// program itself for SIGXFSZ) meant it to do nothing.
void catch_signal(int sig, Kind kind) {
  if (sig <= 0 || sig >= NSIG) return;
  struct sigaction previous {};
  if (::sigaction(sig, nullptr, &previous) != 0) return;
  if (kind != Kind::kNotice && (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for_each_signal([&action](int other, Kind) { sigaddset(&action.sa_mask, other); });
  if (kind == Kind::kFault) {
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  } else {
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESTART;
  }
  g_previous[sig] = previous;
  g_kind[sig] = kind;
  if (::sigaction(sig, &action, nullptr) != 0) g_kind[sig] = Kind::kLeftAlone;
}

}  // namespace

Status catch_terminal_signals() {
  if (g_pipe[0] >= 0) return Status();
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    return Status::error(Status::Code::kCannotOpen, std::strerror(errno));
  }
  g_ending_caught = 0;
  for_each_signal(catch_signal);
  return Status();
}

void release_terminal_signals() {
  if (g_pipe[0] < 0) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_kind[sig] == Kind::kLeftAlone) continue;
    ::sigaction(sig, &g_previous[sig], nullptr);
    g_kind[sig] = Kind::kLeftAlone;
  }
  g_emergency_ready = 0;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int terminal_signal_fd() { return g_pipe[0]; }

CaughtSignals take_terminal_signals() {
  CaughtSignals caught;
  if (g_pipe[0] < 0) return caught;
  unsigned char buf[64];
  ssize_t n;
  while ((n = ::read(g_pipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      const int sig = buf[i];
      if (sig == SIGTSTP) {
        caught.stop = true;
      } else if (sig == SIGCONT) {
        caught.resumed = true;
      } else if (sig == SIGWINCH) {
        caught.resized = true;
      } else if (caught.ending == 0) {
        caught.ending = sig;
      }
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
  struct sigaction dfl {
  }, old{};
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
