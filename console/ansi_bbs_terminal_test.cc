#include "console/ansi_bbs_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"

namespace yy {
namespace {

// Row `y` as its glyphs in UTF-8, the blanks at its end left out.
std::string row_text(const ConsoleModel& screen, int y) {
  std::string row;
  int width = kScreenWidth;
  while (width > 0 && screen.char_at(width, y) == ' ') --width;
  for (int x = 1; x <= width; ++x) row += glyph_utf8(screen.char_at(x, y));
  return row;
}

struct Expected {
  int x, y;  // a cell
  const char* glyph;
  int attr;
};

// What the codes and bytes of display files do on a caller's screen.
TEST(AnsiBbsTerminalTest, CodesAndBytesDrawTheCallersScreen) {
  // clang-format off
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    std::vector<std::string> rows;  // from row 1; the rest are blank
    int cursor_x, cursor_y;
    std::vector<Expected> cells;
  } cases[] = {
      {"clear screen homes the cursor", {"ab\r\ncd\x1b[2Jx"}, {"x"}, 2, 1, {}},
      {"clear screen in the current colours", {"a\x1b[0;44m\x1b[2J"}, {}, 1, 1, {{80, 25, " ", 0x17}}},
      {"a code cut between two writes", {"ab\x1b[", "2", "Jc"}, {"c"}, 2, 1, {}},
      {"cursor forward, up, down and back stay on the screen; a glyph in column 80 wraps",
       {"\x1b[5Ca\x1b[Ab\x1b[2Bc\x1b[255Dd\x1b[99Ce"},
       {"     ab", "", "d      c" + std::string(71, ' ') + "e"}, 1, 4, {{80, 3, "e", 0x07}}},
      {"cursor position, row first, and the default of each",
       {"\x1b[3;10Hx\x1b[Hy\x1b[;4fz"}, {"y  z", "", "         x"}, 5, 1, {}},
      {"saved and restored cursor", {"ab\x1b[sXY\x1b[3;1Hz\x1b[uQ"}, {"abQY", "", "z"}, 4, 1, {}},
      {"carriage return and line feed: a line feed keeps the column", {"ab\r\ncd\nef\rg"}, {"ab", "cd", "g ef"}, 2, 3, {}},
      {"backspace moves left, erasing nothing; tab to the next stop", {"abc\b\bX\tY\t\tZ"}, {"aXc     Y               Z"}, 26, 1, {}},
      {"erase to the end of the line and of the screen",
       {"abcdef\r\nghij\x1b[1;3H\x1b[K\x1b[2;2H\x1b[J"}, {"ab", "g"}, 2, 2, {}},
      {"erase the whole line, and up to the cursor", {"abcdef\r\nghij\x1b[1;1H\x1b[2K\x1b[2;2H\x1b[1K"}, {"", "  ij"}, 2, 2, {}},
      {"the wrap at column 80 comes at once", {std::string(81, 'x')}, {std::string(80, 'x'), "x"}, 2, 2, {}},
      {"a tab past the last stop goes to the next row", {std::string(75, 'x') + "\tY"}, {std::string(75, 'x'), "Y"},
       2, 2, {}},
      {"code page 437 glyphs; bell and zero show nothing; other control bytes show",
       {std::string("\xc4\xda\xbf\xb3\xdc\xdf\xfa\x07\x00\x01\x1a", 11)}, {"─┌┐│▄▀·☺→"}, 10, 1, {}},
      {"an escape not followed by [ shows nothing", {"a\x1b" "b"}, {"ab"}, 3, 1, {}},
      {"a private code changes nothing", {"a\x1b[?7hb\x1b[=5h"}, {"ab"}, 3, 1, {}},
      {"SGR: bold is bright, blink the blink bit, colours in ANSI order",
       {"\x1b[0;1;33mA\x1b[0;44mB\x1b[5;31mC\x1b[0;30;47mD\x1b[1;30mE\x1b[mF\x1b[1;36;22mG\x1b[32;7mH"},
       {"ABCDEFGH"}, 9, 1,
       {{1, 1, "A", 0x0E}, {2, 1, "B", 0x17}, {3, 1, "C", 0x94}, {4, 1, "D", 0x70}, {5, 1, "E", 0x78},
        {6, 1, "F", 0x07}, {7, 1, "G", 0x03}, {8, 1, "H", 0x20}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    AnsiBbsTerminal terminal;
    for (const std::string& bytes : c.writes) terminal.write(bytes);
    const ConsoleModel& screen = terminal.screen();
    for (int y = 1; y <= kScreenHeight; ++y) {
      const std::string want = y <= static_cast<int>(c.rows.size()) ? c.rows[static_cast<std::size_t>(y - 1)] : "";
      EXPECT_EQ(row_text(screen, y), want) << c.what << ", row " << y;
    }
    EXPECT_EQ(screen.wherex(), c.cursor_x) << c.what;
    EXPECT_EQ(screen.wherey(), c.cursor_y) << c.what;
    for (const Expected& e : c.cells) {
      EXPECT_EQ(glyph_utf8(screen.char_at(e.x, e.y)), e.glyph) << c.what << " at " << e.x << "," << e.y;
      EXPECT_EQ(screen.attr_at(e.x, e.y), e.attr) << c.what << " at " << e.x << "," << e.y;
    }
  }
}

// Past the 25th row the screen scrolls, as the caller's does.
TEST(AnsiBbsTerminalTest, TheScreenScrollsAtTheBottom) {
  AnsiBbsTerminal terminal;
  for (int i = 1; i <= 26; ++i) terminal.write("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(row_text(terminal.screen(), 1), "line 3");
  EXPECT_EQ(row_text(terminal.screen(), 24), "line 26");
  EXPECT_EQ(row_text(terminal.screen(), 25), "");
  EXPECT_EQ(terminal.screen().wherey(), 25);
}

}  // namespace
}  // namespace yy
