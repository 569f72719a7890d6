#include "terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_signals.h"

namespace yy {
namespace {

TerminalSession* g_open_session = nullptr;

// A program that calls exit() with the terminal still taken gets it back too.
void hand_back_at_exit() {
  if (g_open_session != nullptr) g_open_session->close();
}

}  // namespace

TerminalSession::~TerminalSession() { close(); }

Status TerminalSession::open(std::FILE* in, std::FILE* out, const char* term) {
  if (screen_ != nullptr) return Status();
  in_fd_ = ::fileno(in);
  out_fd_ = ::fileno(out);
  if (::isatty(in_fd_) != 1 || ::isatty(out_fd_) != 1) {
    return Status::Error("YORESET needs a terminal: standard input and standard output must both be one.\n");
  }
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  if (std::string why = unusable_terminal(term, out_fd_); !why.empty()) return Status::Error(why);
  if (::tcgetattr(in_fd_, &saved_modes_) != 0) {
    return Status::Error("YORESET cannot read the terminal's settings.\n");
  }
  // Ours before ncurses starts, so that it leaves them alone.
  if (Status caught = catch_terminal_signals(); !caught.ok()) return caught;
  screen_ = newterm(const_cast<char*>(term), out, in);
  if (screen_ == nullptr) {
    release_terminal_signals();
    return Status::Error(std::string("YORESET cannot start the terminal \"") + term + "\".\n");
  }
  set_term(screen_);
  g_open_session = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(hand_back_at_exit) == 0;

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // keys are read here, never by ncurses
  // Keys arrive unchanged (Enter as 13, Ctrl-S and Ctrl-V as keys), while
  // Ctrl-C, Ctrl-Z and Ctrl-\ still raise their signals.
  termios modes = saved_modes_;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_lflag |= ISIG;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(in_fd_, TCSANOW, &modes);
  def_prog_mode();

  if (has_colors()) start_color();
  renderer_ = std::make_unique<TerminalRenderer>(utf8);
  keyboard_ = std::make_unique<Keyboard>(in_fd_, utf8);
  linux_console_ = std::strncmp(term, "linux", 5) == 0;
  // CAN first: it cuts short any sequence a write broke off.
  set_emergency_restore(in_fd_, saved_modes_, out_fd_, "\x18" + restore_sequence());
  fit_to_window();
  return Status();
}

void TerminalSession::close(const ConsoleModel* final_screen) {
  if (screen_ == nullptr) return;
  if (final_screen != nullptr && !TerminalRenderer::too_small()) renderer_->paint(*final_screen);
  hand_back();
  std::uint64_t pending = take_terminal_signals();
  release_terminal_signals();
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if ((pending & (std::uint64_t{1} << sig)) != 0) end_by_signal(sig);
  }
}

void TerminalSession::hand_back() {
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  g_open_session = nullptr;
  renderer_.reset();
  keyboard_.reset();
  ::tcsetattr(in_fd_, TCSANOW, &saved_modes_);
}

void TerminalSession::end_by(int sig) {
  hand_back();
  end_by_signal(sig);
}

int TerminalSession::read_key(const ConsoleModel& screen) {
  for (;;) {
    show(screen);
    int code = 0;
    switch (keyboard_->next(terminal_signal_fd(), &code)) {
      case Keyboard::Event::kWake:
        act_on_signals();
        break;
      case Keyboard::Event::kClosed:
        end_by(SIGHUP);  // the terminal is gone, as when the line drops
      case Keyboard::Event::kKey:
        if (!TerminalRenderer::too_small()) return code;
        beep();  // the key did nothing while the notice shows
        break;
    }
  }
}

void TerminalSession::wait(const ConsoleModel& screen, int ms, int tone_hz) {
  show(screen);
  if (tone_hz > 0) {
    if (linux_console_) {
      // The Linux console can set the bell's pitch and length.
      char pitch[48];
      int n = std::snprintf(pitch, sizeof pitch, "\x1b[10;%d]\x1b[11;%d]", tone_hz, ms);
      ssize_t ignored = ::write(out_fd_, pitch, static_cast<std::size_t>(n));
      (void)ignored;
    }
    beep();
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd signals = {terminal_signal_fd(), POLLIN, 0};
    if (::poll(&signals, 1, static_cast<int>(left)) > 0) {
      act_on_signals();
      show(screen);
    }
  }
  if (tone_hz > 0 && linux_console_) {
    ssize_t ignored = ::write(out_fd_, "\x1b[10]\x1b[11]", 10);  // back to the console's own bell
    (void)ignored;
  }
}

void TerminalSession::bell(const ConsoleModel&) { beep(); }

void TerminalSession::show(const ConsoleModel& screen) { renderer_->paint(screen); }

void TerminalSession::act_on_signals() {
  std::uint64_t caught = take_terminal_signals();
  auto has = [&caught](int sig) { return (caught & (std::uint64_t{1} << sig)) != 0; };
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (has(sig)) end_by(sig);
  }
  if (has(SIGTSTP)) {
    curs_set(1);
    endwin();
    stop_like_ctrl_z();
    // Continued. Back in program mode at once, the cursor still shown as when
    // leaving, so that the screen saved on entering does not remember it
    // hidden; ncurses redraws the whole screen doing so.
    doupdate();
    renderer_->forget_cursor();
    caught |= take_terminal_signals();
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      if (has(sig)) end_by(sig);
    }
    caught &= ~(std::uint64_t{1} << SIGCONT);  // the continue that woke us needs no second repaint
  }
  if (has(SIGCONT)) {
    // Stopped from outside: whoever had the terminal meanwhile may have
    // changed its modes and picture.
    reset_prog_mode();
    renderer_->repaint_all();
  }
  if (has(SIGTSTP) || has(SIGCONT) || has(SIGWINCH)) fit_to_window();
}

void TerminalSession::fit_to_window() {
  winsize size{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) {
    resizeterm(size.ws_row, size.ws_col);
    renderer_->repaint_all();
  }
}

}  // namespace yy
