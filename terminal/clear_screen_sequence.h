// The bytes that clear a terminal's screen, from terminfo, which is loaded
// only when they are asked for: the generator clears the screen only when
// its output is a terminal, so that a run from cron or a BBS event, whose
// output is a log, loads no terminfo at all.
#ifndef YY_TERMINAL_CLEAR_SCREEN_SEQUENCE_H_
#define YY_TERMINAL_CLEAR_SCREEN_SEQUENCE_H_

#include <string>

namespace yy {

// The versioned name of ncurses' terminfo library, which the editor links
// and the generator loads for the clear-screen bytes.
inline constexpr char kTerminfoLibrary[] = "libtinfo.so.6";

// The bytes that clear the screen of terminal type `term` on `fd`; empty
// when terminfo does not know the terminal or cannot be loaded.
std::string clear_screen_sequence(const char* term, int fd);

}  // namespace yy

#endif  // YY_TERMINAL_CLEAR_SCREEN_SEQUENCE_H_
