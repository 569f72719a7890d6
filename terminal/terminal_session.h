// The console device on the operator's terminal, one type on every system:
// takes the terminal on standard input and output over, shows the console's
// cells, reads keys, sounds tones and the bell, and hands the terminal back
// in its normal state on every way out: a normal end, an error, Ctrl-C, any
// signal that ends the program. A terminal smaller than 80x24 shows a
// notice asking for more room; at 24 rows, rows 1 to 24 show.
//
// On POSIX systems (terminal_session_posix.cc) it drives the terminal with
// ncurses: Ctrl-Z suspends; the screen is repainted on resume and after
// every resize; an ending signal (terminal_signals.h) or the loss of the
// terminal makes reading keys give kNoKey, and the program then closes the
// session, which ends it by that signal. On Windows
// (terminal_session_windows.cc) the 80x25 cells are painted into a screen
// buffer of the console's own, so the operator's screen comes back
// untouched; keys are read with their PC scan codes; Ctrl-C, Ctrl-Break and
// closing the console window end the editor without saving; tones with Beep.
#ifndef YY_TERMINAL_TERMINAL_SESSION_H_
#define YY_TERMINAL_TERMINAL_SESSION_H_

#include <memory>
#include <string>

#include "base/status.h"
#include "console/console_model.h"
#include "terminal/terminal_fitness.h"

namespace yy {

class TerminalSession : public ConsoleDevice {
 public:
  // The system's side: its own state and calls, in its own file, behind
  // the interface of terminal_session_side.h.
  class Side;

  // Finds the terminal's type: TERM, or the stand-in that terminfo knows
  // where it lacks TERM (terminal_type_to_use).
  TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  // Hands the terminal back if still open.
  ~TerminalSession() override;

  // Whether the terminal can serve, and when not, why.
  TerminalFitness fitness() const;
  // The terminal's type as the operator's messages name it: the one driven
  // (TERM or its stand-in); empty when TERM is unset, and on Windows.
  const std::string& type() const;

  // Takes the terminal over, which fitness() must find usable (kInvalid
  // otherwise). On POSIX systems it first sets the locale's character type
  // from the environment, and fails with kCannotRead when the terminal's
  // settings cannot be read, kCannotOpen when signals cannot be watched,
  // kInvalid when ncurses cannot start it; on Windows with kCannotOpen when
  // it cannot watch Ctrl-C, kInvalid when it cannot make a screen buffer.
  // Nothing is changed on failure, which is about the terminal (its type,
  // "console" on Windows).
  Status open();
  // Shows `final_screen` (when given) and hands the terminal back as it was.
  // An ending signal that came meanwhile (on Windows Ctrl-C, Ctrl-Break or
  // closing the window), or the loss of the terminal, then ends the program
  // by that signal, as a program ended by it ends: the one place where
  // library code ends the process (see the README's error convention).
  void close(const ConsoleModel* final_screen = nullptr);
  bool is_open() const;

  // Keys typed while the notice shows are dropped with a beep.
  int read_key(const ConsoleModel& screen) override;
  void present(const ConsoleModel& screen) override;
  void wait(const ConsoleModel& screen, int ms, int tone_hz) override;
  void bell(const ConsoleModel& screen) override;

 private:
  std::unique_ptr<Side> side_;
};

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_SESSION_H_
