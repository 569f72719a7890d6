#include "terminal/terminal_session_side.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/platform.h"
#include "terminal/keyboard.h"
#include "terminal/linux_console_tone.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_signals.h"

struct screen;

namespace yy {

// The terminal through ncurses.
class CursesSide final : public TerminalSession::Side {
 public:
  CursesSide();
  CursesSide(const CursesSide&) = delete;
  CursesSide& operator=(const CursesSide&) = delete;
  ~CursesSide() override;

  TerminalFitness fitness() const override;
  const std::string& type() const override { return type_; }
  // Takes over the terminal on `in` and `out`, of type `term`.
  Status open(std::FILE* in, std::FILE* out, const char* term);
  Status open() override { return open(stdin, stdout, term()); }
  void close(const ConsoleModel* final_screen = nullptr) override;
  bool is_open() const override { return screen_ != nullptr; }

  int read_key(const ConsoleModel& screen) override;
  void present(const ConsoleModel& screen) override;
  void wait(const ConsoleModel& screen, int ms, int tone_hz) override;
  void bell(const ConsoleModel& screen) override;

 private:
  // The type to drive, null when TERM is unset.
  const char* term() const { return term_set_ ? type_.c_str() : nullptr; }
  void set_key_modes();
  // Pastes come marked, so that their bytes are told from keys.
  void set_bracketed_paste(bool on);
  void start_screen(const char* term, bool utf8);
  void act_on_signals();
  void resume_after_stop(CaughtSignals* caught);
  void fit_to_window();
  void hand_back();
  void sound_bell(int tone_hz, int ms);

  std::string type_;
  bool term_set_ = false;
  ::screen* screen_ = nullptr;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::unique_ptr<Keyboard> keyboard_;
  termios saved_modes_{};
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool linux_console_ = false;
  int ending_signal_ = 0;  // the signal the program ends by once the session closes
};

namespace {

using Code = Status::Code;

CursesSide* g_open_session = nullptr;

// A program that calls exit() with the terminal still taken gets it back too.
void hand_back_at_exit() {
  if (g_open_session != nullptr) g_open_session->close();
}

}  // namespace

std::unique_ptr<TerminalSession::Side> make_terminal_session_side() { return std::make_unique<CursesSide>(); }

// A type terminfo lacks runs as a stand-in that the terminal surely speaks.
CursesSide::CursesSide() {
  const char* asked = std::getenv("TERM");
  term_set_ = asked != nullptr;
  if (term_set_) type_ = terminal_type_to_use(asked, ::fileno(stdout));
}

CursesSide::~CursesSide() { close(); }

TerminalFitness CursesSide::fitness() const { return terminal_fitness(::fileno(stdin), ::fileno(stdout), term()); }

Status CursesSide::open(std::FILE* in, std::FILE* out, const char* term) {
  if (screen_ != nullptr) return Status();
  in_fd_ = ::fileno(in);
  out_fd_ = ::fileno(out);
  const bool utf8 = locale_is_utf8();
  if (terminal_fitness(in_fd_, out_fd_, term) != TerminalFitness::kUsable) {
    return Status::error(Code::kInvalid, "the terminal cannot serve a full-screen program").about(term ? term : "");
  }
  if (::tcgetattr(in_fd_, &saved_modes_) != 0) {
    return Status::from_errno(Code::kCannotRead, "read the terminal's settings", errno);
  }
  // Ours before ncurses starts, so that it leaves them alone.
  if (Status caught = catch_terminal_signals(); !caught.ok()) return caught;
  screen_ = newterm(const_cast<char*>(term), out, in);
  if (screen_ == nullptr) {
    release_terminal_signals();
    return Status::error(Code::kInvalid, "ncurses cannot start the terminal").about(term);
  }
  start_screen(term, utf8);
  return Status();
}

void CursesSide::start_screen(const char* term, bool utf8) {
  set_term(screen_);
  g_open_session = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(hand_back_at_exit) == 0;

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // keys are read here, never by ncurses
  set_key_modes();
  def_prog_mode();
  set_bracketed_paste(true);

  if (has_colors()) start_color();
  const bool cp437_bytes = !utf8 && takes_cp437_bytes();
  if (cp437_bytes) use_legacy_coding(2);  // bytes above 127 go out as they are
  renderer_ = std::make_unique<TerminalRenderer>(utf8, cp437_bytes);
  keyboard_ = std::make_unique<Keyboard>(in_fd_, utf8);
  linux_console_ = is_linux_console(term);
  ending_signal_ = 0;
  // CAN first: it cuts short any sequence a write broke off.
  set_emergency_restore(in_fd_, saved_modes_, out_fd_, "\x18" + restore_sequence());
  fit_to_window();
}

void CursesSide::set_key_modes() {
  // Keys arrive unchanged (Enter as 13, Ctrl-S and Ctrl-V as keys), while
  // Ctrl-C, Ctrl-Z and Ctrl-\ still raise their signals.
  termios modes = saved_modes_;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_lflag |= ISIG;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(in_fd_, TCSANOW, &modes);
}

void CursesSide::set_bracketed_paste(bool on) {
  const std::string mode = bracketed_paste_sequence(on);
  ssize_t ignored = ::write(out_fd_, mode.data(), mode.size());
  (void)ignored;
}

void CursesSide::close(const ConsoleModel* final_screen) {
  if (screen_ == nullptr) return;
  if (final_screen != nullptr && ending_signal_ == 0 && !TerminalRenderer::too_small()) {
    renderer_->paint(*final_screen);
  }
  hand_back();
  int sig = ending_signal_;
  if (sig == 0) sig = take_terminal_signals().ending;
  release_terminal_signals();
  if (sig != 0) end_by_signal(sig);
}

void CursesSide::hand_back() {
  set_bracketed_paste(false);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  g_open_session = nullptr;
  renderer_.reset();
  keyboard_.reset();
  ::tcsetattr(in_fd_, TCSANOW, &saved_modes_);
}

int CursesSide::read_key(const ConsoleModel& screen) {
  while (ending_signal_ == 0) {
    present(screen);
    int code = 0;
    switch (keyboard_->next(terminal_signal_fd(), &code)) {
      case Keyboard::Event::kWake: act_on_signals(); break;
      case Keyboard::Event::kClosed:
        ending_signal_ = SIGHUP;  // the terminal is gone, as when the line drops
        break;
      case Keyboard::Event::kKey:
        if (!TerminalRenderer::too_small()) return code;
        beep();  // the key did nothing while the notice shows
        break;
    }
  }
  return kNoKey;
}

void CursesSide::present(const ConsoleModel& screen) { renderer_->paint(screen); }

void CursesSide::sound_bell(int tone_hz, int ms) {
  if (linux_console_) {
    const std::string pitch = linux_tone_sequence(tone_hz, ms);
    ssize_t ignored = ::write(out_fd_, pitch.data(), pitch.size());
    (void)ignored;
  }
  beep();
}

void CursesSide::wait(const ConsoleModel& screen, int ms, int tone_hz) {
  present(screen);
  if (tone_hz > 0) sound_bell(tone_hz, ms);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (ending_signal_ == 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd signals = {terminal_signal_fd(), POLLIN, 0};
    if (::poll(&signals, 1, static_cast<int>(left)) > 0) {
      act_on_signals();
      if (ending_signal_ == 0) present(screen);
    }
  }
  if (tone_hz > 0 && linux_console_) {
    ssize_t ignored = ::write(out_fd_, kLinuxToneReset.data(), kLinuxToneReset.size());
    (void)ignored;
  }
}

void CursesSide::bell(const ConsoleModel&) { beep(); }

void CursesSide::act_on_signals() {
  CaughtSignals caught = take_terminal_signals();
  if ((ending_signal_ = caught.ending) != 0) return;
  if (caught.stop) {
    resume_after_stop(&caught);
    if (ending_signal_ != 0) return;
  }
  if (caught.resumed) {
    // Stopped from outside: whoever had the terminal meanwhile may have
    // changed its modes and picture.
    reset_prog_mode();
    renderer_->repaint_all();
  }
  if (caught.stop || caught.resumed || caught.resized) fit_to_window();
}

void CursesSide::resume_after_stop(CaughtSignals* caught) {
  set_bracketed_paste(false);
  curs_set(1);
  endwin();
  stop_like_ctrl_z();
  set_bracketed_paste(true);
  // Continued. Back in program mode at once, the cursor still shown as when
  // leaving, so that the screen saved on entering does not remember it
  // hidden; ncurses redraws the whole screen doing so.
  doupdate();
  renderer_->forget_cursor();
  const CaughtSignals meanwhile = take_terminal_signals();
  ending_signal_ = meanwhile.ending;
  caught->resized = caught->resized || meanwhile.resized;
  caught->resumed = false;  // the continue that woke us needs no second repaint
}

void CursesSide::fit_to_window() {
  winsize size{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) {
    resizeterm(size.ws_row, size.ws_col);
    renderer_->repaint_all();
  }
}

}  // namespace yy
