// What the terminfo database says about a terminal, for the full-screen
// programs: whether it can serve as one, and how to hand it back at once.
#ifndef YY_TERMINAL_TERMINAL_CAPABILITIES_H_
#define YY_TERMINAL_TERMINAL_CAPABILITIES_H_

#include <string>

namespace yy {

// Why terminal type `term` on descriptor `fd` cannot serve a full-screen
// program (unknown, or unable to move the cursor), as the operator's
// message; empty when it can.
std::string unusable_terminal(const char* term, int fd);

// For the terminal ncurses drives now: the bytes that reset its attributes,
// show the cursor and leave the alternate screen.
std::string restore_sequence();

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_CAPABILITIES_H_
