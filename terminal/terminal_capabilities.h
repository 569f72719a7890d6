// What the terminfo database says about a terminal: whether it can serve a
// full-screen program, how to clear it, and how to hand it back at once.
#ifndef YY_TERMINAL_TERMINAL_CAPABILITIES_H_
#define YY_TERMINAL_TERMINAL_CAPABILITIES_H_

#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_fitness.h"

namespace yy {

// The terminal types that stand in for `term` where terminfo lacks it, the
// most fitting first, found from the name: `ansi` for the BBS terminals'
// names (those beginning with syncterm, netrunner, ansi, pcansi, cterm,
// magiterm or qodem, or holding "bbs"), xterm-256color and then xterm for
// the terminals that speak xterm's language (names beginning with xterm, and
// the families alacritty, foot, kitty, wezterm, ghostty and contour: the
// name up to its first "-"); none for any other name. Case does not matter.
std::vector<std::string> fallback_terminal_types(std::string_view term);

// The type to drive a terminal that calls itself `term` as, on descriptor
// `fd`: `term` when terminfo knows it or no stand-in is known to terminfo,
// otherwise the first of its stand-ins that terminfo knows.
std::string terminal_type_to_use(const char* term, int fd);

// Whether descriptors `in_fd` and `out_fd`, of terminal type `term`, can
// serve a full-screen program.
TerminalFitness terminal_fitness(int in_fd, int out_fd, const char* term);

// For the terminal ncurses drives now: the bytes that reset its attributes,
// show the cursor, end bracketed paste and leave the alternate screen.
std::string restore_sequence();

// For the terminal ncurses drives now: true when it takes CP437 bytes, told
// by its line drawing (terminfo's acsc), which sends the PC's own bytes for
// the lines (0xC4 for the horizontal one), as ansi, pcansi and the BBS
// terminals' types do. Only in a locale that is not UTF-8 does that matter.
bool takes_cp437_bytes();

// For the terminal ncurses drives now: the bytes that turn bracketed paste on
// (or off), empty when terminfo gives none.
std::string bracketed_paste_sequence(bool on);

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_CAPABILITIES_H_
