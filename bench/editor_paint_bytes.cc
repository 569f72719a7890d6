// Counts the bytes the editor sends to an xterm-256color terminal of 80x25
// in a UTF-8 locale: for its first paint, against a plain ncurses program
// drawing the same cells, and for one keystroke that changes one line.
//
//   build/bench/editor_paint_bytes
//
// A frame counts as complete when the terminal shows it and 300 ms pass
// without another byte.
#define NCURSES_NOMACROS  // the console's getch is not ncurses' macro
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/console_model.h"
#include "editor/key_loop.h"
#include "editor/yoreset.h"
#include "formats/config_record.h"
#include "tests/pty_terminal.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kQuietMs = 300;

// Waits for `shown`, then for the output to settle; returns the bytes sent since `from`.
std::size_t frame_bytes(yy::PtyTerminal& term, std::size_t from, const std::function<bool()>& shown) {
  if (!term.wait_until(shown)) {
    std::fprintf(stderr, "the frame never showed:\n%s", term.dump().c_str());
    std::exit(1);
  }
  std::size_t size = 0;
  do {
    size = term.output().size();
    term.wait_until([] { return false; }, kQuietMs);
  } while (term.output().size() != size);
  return size - from;
}

bool screen_painted(const yy::PtyTerminal& term) {
  return term.text(79, 25, 1) == "┘" && term.text(56, 24, 21) == "Help - Read The Book!";
}

// A plain ncurses program showing the editor's cells: each cell drawn with
// a colour pair made for its attribute, one refresh.
int plain_ncurses() {
  yy::ConsoleModel cells(nullptr);
  yy::paint_editor_screen(cells);
  yy::display_current_config(cells, yy::default_config());
  std::setlocale(LC_CTYPE, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  set_term(screen);
  cbreak();
  noecho();
  start_color();
  curs_set(0);
  std::map<int, short> pairs;
  const short ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const int attr = cells.attr_at(x, y);
      auto found = pairs.find(attr);
      if (found == pairs.end()) {
        const short pair = static_cast<short>(pairs.size() + 1);
        init_pair(pair, static_cast<short>(ansi[attr & 7] + (attr & 8)), ansi[(attr >> 4) & 7]);
        found = pairs.emplace(attr, pair).first;
      }
      wchar_t glyph[2] = {static_cast<wchar_t>(yy::cp437_glyph(cells.char_at(x, y))), 0};
      cchar_t cc;
      setcchar(&cc, glyph, A_NORMAL, found->second, nullptr);
      mvadd_wch(y - 1, x - 1, &cc);
    }
  }
  refresh();
  wgetch(stdscr);
  endwin();
  delscreen(screen);
  return 0;
}

}  // namespace

int main() {
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const std::vector<std::string> env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
  yy::TempDir dir;

  // The real editor on a new file: the screen with the default values, then
  // key 5, which rewrites the placement mode's line.
  yy::PtyTerminal real;
  real.start_program({YORESET_BINARY, dir.path() + "/BENCH.CFG"}, env);
  const std::size_t first_paint =
      frame_bytes(real, 0, [&] { return screen_painted(real) && real.text(10, 18, 6) == "CREATE"; });
  real.type("5");
  const std::size_t one_line = frame_bytes(real, first_paint, [&] { return real.text(10, 18, 6) == "APPEND"; });
  real.type("\x1b");
  real.wait_until([&] { return real.text(4, 5, 29) == "Save File Before Exit (Y/N) ?"; });
  real.type("n");
  real.wait_exit();

  yy::PtyTerminal plain;
  plain.start(plain_ncurses);
  const std::size_t ncurses_paint =
      frame_bytes(plain, 0, [&] { return screen_painted(plain) && plain.text(10, 18, 6) == "CREATE"; });
  plain.type("q");
  plain.wait_exit();

  std::printf("first paint (yoreset)          %6zu bytes\n", first_paint);
  std::printf("same screen, plain ncurses     %6zu bytes  (ratio %.2f, goal <= 1.10)\n", ncurses_paint,
              static_cast<double>(first_paint) / static_cast<double>(ncurses_paint));
  std::printf("one keystroke, one line        %6zu bytes  (goal < 150)\n", one_line);
  return 0;
}
