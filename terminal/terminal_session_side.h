// What each system's side of the terminal session gives
// (terminal_session_posix.cc on ncurses, terminal_session_windows.cc on the
// console), to which terminal_session.cc hands TerminalSession's calls.
#ifndef YY_TERMINAL_TERMINAL_SESSION_SIDE_H_
#define YY_TERMINAL_TERMINAL_SESSION_SIDE_H_

#include <memory>
#include <string>

#include "base/status.h"
#include "console/console_model.h"
#include "terminal/terminal_fitness.h"
#include "terminal/terminal_session.h"

namespace yy {

// Each call does what TerminalSession's call of the same name promises.
class TerminalSession::Side {
 public:
  virtual ~Side() = default;

  virtual TerminalFitness fitness() const = 0;
  virtual const std::string& type() const = 0;
  virtual Status open() = 0;
  virtual void close(const ConsoleModel* final_screen) = 0;
  virtual bool is_open() const = 0;

  virtual int read_key(const ConsoleModel& screen) = 0;
  virtual void present(const ConsoleModel& screen) = 0;
  virtual void wait(const ConsoleModel& screen, int ms, int tone_hz) = 0;
  virtual void bell(const ConsoleModel& screen) = 0;
};

// This system's side, the terminal not yet taken over.
std::unique_ptr<TerminalSession::Side> make_terminal_session_side();

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_SESSION_SIDE_H_
