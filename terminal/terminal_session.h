// The console device on the user's terminal: takes the terminal over with
// ncurses, shows the console's cells, reads keys, sounds the bell, and hands
// the terminal back in its normal state on every way out: a normal end, an
// error, Ctrl-C, SIGTERM, SIGHUP or SIGQUIT. Ctrl-Z suspends; the screen is
// repainted on resume and after every resize.
#ifndef YY_TERMINAL_TERMINAL_SESSION_H_
#define YY_TERMINAL_TERMINAL_SESSION_H_

#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>

#include "console/console_model.h"
#include "terminal/keyboard.h"
#include "base/status.h"
#include "terminal/terminal_renderer.h"

struct screen;

namespace yy {

class TerminalSession : public ConsoleDevice {
 public:
  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  // Hands the terminal back if still open.
  ~TerminalSession() override;

  // Sets the locale's character type from the environment, then takes over
  // the terminal on `in` and `out`, of type `term` (TERM). Fails with the
  // operator's message when they are not a terminal or it cannot move the
  // cursor; nothing is changed then.
  Status open(std::FILE* in, std::FILE* out, const char* term);
  // Shows `final_screen` (when given) and hands the terminal back as it was.
  // An ending signal that came meanwhile then ends the program.
  void close(const ConsoleModel* final_screen = nullptr);
  bool is_open() const { return screen_ != nullptr; }

  // Keys typed while the terminal is too small are dropped with a beep. An
  // ending signal or the loss of the terminal ends the program from here,
  // without returning.
  int read_key(const ConsoleModel& screen) override;
  void wait(const ConsoleModel& screen, int ms, int tone_hz) override;
  void bell(const ConsoleModel& screen) override;

 private:
  void show(const ConsoleModel& screen);
  void act_on_signals();
  void fit_to_window();
  void hand_back();
  [[noreturn]] void end_by(int sig);

  ::screen* screen_ = nullptr;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::unique_ptr<Keyboard> keyboard_;
  termios saved_modes_{};
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool linux_console_ = false;
};

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_SESSION_H_
