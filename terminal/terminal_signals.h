// The signals a full-screen program must answer, caught into a pipe so that
// the program acts on them at a safe point (between keys) rather than inside
// a handler: Ctrl-C, SIGTERM, SIGHUP and SIGQUIT end it, Ctrl-Z suspends it,
// SIGCONT and SIGWINCH call for a repaint.
#ifndef YY_TERMINAL_TERMINAL_SIGNALS_H_
#define YY_TERMINAL_TERMINAL_SIGNALS_H_

#include <termios.h>

#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace yy {

// Catches the signals above; each one caught makes terminal_signal_fd()
// readable. The failure's cause is the system's reason alone.
Status catch_terminal_signals();
// Puts back the default handlers and closes the pipe.
void release_terminal_signals();
// Readable while caught signals wait to be taken; -1 when not catching.
int terminal_signal_fd();
// The signals caught since the last call, bit 1 << n for signal n.
std::uint64_t take_terminal_signals();
// True for the signals that end the program.
bool is_ending_signal(int sig);

// What a second ending signal, arriving before the program acted on the
// first, does at once before the program dies: sets `modes` on `tty_fd` and
// writes `restore` (at most 255 bytes) to `out_fd`. For a program stuck in a
// write to a terminal that no longer reads.
void set_emergency_restore(int tty_fd, const termios& modes, int out_fd, std::string_view restore);

// Stops the process as Ctrl-Z's default action does; returns once it is continued.
void stop_like_ctrl_z();
// Ends the process by `sig`, as that signal's default action would, so the
// parent sees which signal ended it.
[[noreturn]] void end_by_signal(int sig);

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_SIGNALS_H_
