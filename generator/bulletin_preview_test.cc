#include "generator/bulletin_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/ansi_bbs_terminal.h"
#include "generator/bulletin_screens.h"

namespace yy {
namespace {

// Row `y` of the caller's screen as its glyphs, the blanks at its end left out.
std::string row_text(const ConsoleModel& screen, int y) {
  int width = kScreenWidth;
  while (width > 0 && screen.char_at(width, y) == ' ') --width;
  std::string row;
  for (int x = 1; x <= width; ++x) row += glyph_utf8(screen.char_at(x, y));
  return row;
}

std::string times(int n, const char* glyph) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

struct AttrAt {
  int x, y, attr;
};

// Each screen as a caller's ANSI-BBS terminal draws it, row by row as
// written out by hand: the rule halves on one row, the flags' blue fields
// and red bars, the plate, the colours; a clear code clears what the caller
// saw before, one the terminal does not know shows as text, and the footer
// code shows on the last row.
TEST(BulletinPreviewTest, TheScreensAsTheCallersTerminalDrawsThem) {
  ScreenText plain;
  plain.yearsago = 57;
  plain.event_year = "1969";
  plain.quotation = "Apollo 11 landed";
  ScreenText coded = plain;
  coded.clrscr_code = "\x1b[2J";
  coded.footer_code = "%PA";
  ScreenText board_codes = plain;
  board_codes.clrscr_code = "|CL";
  board_codes.footer_code = "|PA";

  const std::string rule = times(79, "─");
  const std::string e1 = "57 years ago today, in 1969,", e2 = "Apollo 11 landed.";
  const std::vector<std::string> simple = {"", "Yesteryearologia,", rule, e1, e2, rule};
  // clang-format off
  const std::vector<std::string> complex = {
      "",
      std::string(18, ' ') + "┌" + times(39, "─") + "┐",
      "  · · · " + times(9, "▄") + " │" + std::string(8, ' ') + "Today's History Fact" + std::string(11, ' ') +
          "│  · · · " + times(9, "▄"),
      " · · · ·" + times(9, "▄") + " └" + times(39, "─") + "┘ · · · ·" + times(9, "▄"),
      " " + times(16, "▄") + std::string(43, ' ') + times(16, "▄"),
      " " + times(16, "▀") + std::string(43, ' ') + times(16, "▀"),
      rule, e1, e2, rule};
  auto ascii = [&](const std::string& first) {
    return std::vector<std::string>{first,
                                    "┌" + times(39, "─") + "┐",
                                    "│" + std::string(11, ' ') + "Yesteryearologia" + std::string(12, ' ') + "│",
                                    "└" + times(39, "─") + "┘",
                                    rule, e1, e2, rule};
  };
  // clang-format on
  auto with = [](std::vector<std::string> rows, const std::string& last) {
    rows.push_back(last);
    return rows;
  };
  const std::vector<AttrAt> complex_colours = {{2, 3, 0x17},  {9, 3, 0x47},  {19, 3, 0x70}, {28, 3, 0x70},
                                               {59, 3, 0x7F}, {1, 7, 0x01},  {2, 7, 0x07},  {21, 7, 0x08},
                                               {42, 7, 0x08}, {43, 7, 0x01}, {56, 7, 0x08}, {57, 7, 0x07},
                                               {79, 7, 0x01}, {1, 8, 0x02},  {1, 9, 0x0F},  {1, 10, 0x07}};

  // clang-format off
  struct Case {
    const char* what;
    std::string before;  // what the caller saw before the screen
    std::string screen;
    std::vector<std::string> rows;
    std::vector<AttrAt> colours;
  } cases[] = {
      // E1 sets only the foreground: the bold of the rule above stays, as on the caller's screen.
      {"SIMPLE", "", simple_ansi_screen(plain), simple,
       {{1, 2, 0x0E}, {1, 3, 0x09}, {1, 4, 0x0A}, {1, 5, 0x0F}, {79, 6, 0x09}}},
      {"SIMPLE with a clear code and a footer code", "the board's menu\r\nCommand: ", simple_ansi_screen(coded),
       with(simple, "%PA"), {{1, 7, 0x07}}},
      {"SIMPLE after a menu, no clear code", "menu\r\n", simple_ansi_screen(plain),
       {"menu", "", "Yesteryearologia,", rule, e1, e2, rule}, {}},
      {"COMPLEX", "", complex_ansi_screen(plain), complex, complex_colours},
      {"COMPLEX with a clear code and a footer code", "the board's menu\r\n", complex_ansi_screen(coded),
       with(complex, "%PA"), complex_colours},
      {"ASCII", "", ascii_screen(plain), ascii(""), {{1, 2, 0x07}, {79, 5, 0x07}}},
      {"ASCII with a clear code and a footer code", "the board's menu\r\n", ascii_screen(coded),
       with(ascii(""), "%PA"), {}},
      {"ASCII with a board's own codes, which the terminal shows", "", ascii_screen(board_codes),
       with(ascii("|CL"), "|PA"), {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    AnsiBbsTerminal terminal;
    terminal.write(c.before);
    terminal.write(c.screen);
    const ConsoleModel& screen = terminal.screen();
    for (int y = 1; y <= kScreenHeight; ++y) {
      const auto i = static_cast<std::size_t>(y - 1);
      EXPECT_EQ(row_text(screen, y), i < c.rows.size() ? c.rows[i] : "") << c.what << ", row " << y;
    }
    for (const AttrAt& a : c.colours) {
      EXPECT_EQ(screen.attr_at(a.x, a.y), a.attr) << c.what << " at " << a.x << "," << a.y;
    }
  }
}

// The preview's text of a screen: the grid's rows in colour, no code that
// moves the cursor or clears; the clear code gone, since the terminal acted
// on it, its own text shown where it is none.
TEST(BulletinPreviewTest, TheDrawnScreenHoldsOnlyColoursAndRows) {
  ScreenText t;
  t.yearsago = 57;
  t.event_year = "1969";
  t.quotation = "Apollo 11 landed";
  t.clrscr_code = "\x1b[2J";
  t.footer_code = "%PA";
  const std::string drawn = screen_as_drawn(ascii_screen(t), false);
  EXPECT_EQ(drawn.substr(0, 1 + 10 + 1 + 39 * 1), "\n\x1b[0;37;40m\xda" + std::string(39, '\xc4'));
  const std::string footer_row = "\n\x1b[0;37;40m%PA\x1b[0m\n";
  EXPECT_EQ(drawn.substr(drawn.size() - footer_row.size()), footer_row);
  EXPECT_EQ(drawn.find('\r'), std::string::npos);
  const std::string complex = screen_as_drawn(complex_ansi_screen(t), true);
  for (std::size_t at = complex.find('\x1b'); at != std::string::npos; at = complex.find('\x1b', at + 1)) {
    const std::size_t end = complex.find_first_not_of("[0123456789;", at + 1);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(complex[end], 'm') << complex.substr(at, end - at + 1);
  }
}

TEST(BulletinPreviewTest, CodesAreNamedAsText) {
  struct Case {
    std::string code;
    bool utf8;
    const char* text;
  } cases[] = {
      {"\x1b[2J", true, "\"ESC[2J\""},
      {"\x1b[H\x1b[2J", false, "\"ESC[HESC[2J\""},
      {"%PA", true, "\"%PA\""},
      {"", true, "none"},
      {"\x01"
       "p",
       true, "\"^Ap\""},
      {"\x0c\x7f", false, "\"^L^?\""},
      {"\xae", true, "\"«\""},
      {"\xae", false, "\"\xae\""},
  };
  for (const Case& c : cases) EXPECT_EQ(code_text(c.code, c.utf8), c.text) << c.text;
}

}  // namespace
}  // namespace yy
