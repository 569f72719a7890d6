// The console device on a pseudo-terminal, its output read back through a
// terminal emulator: what every cell byte looks like, the colours, what a
// change sends, and the keys as they come out of the session.
#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "terminal/terminal_colors.h"
#include "tests/pty_terminal.h"

namespace yy {
namespace {

// Runs in the terminal: shows all 256 bytes in rows 1-4 and all 256
// attributes in rows 6-9, then writes each key code it reads in row 25
// until Escape, after changing one cell on the first key; b sounds a tone.
int show_and_echo_keys() {
  TerminalSession terminal;
  if (!terminal.open().ok()) return 2;
  ConsoleModel console(&terminal);
  for (int b = 0; b < 256; ++b) {
    std::uint8_t* cell = &console.video()[static_cast<std::size_t>(2 * ((b / 64) * 80 + b % 64))];
    cell[0] = static_cast<std::uint8_t>(b);
    cell[1] = 0x07;
    std::uint8_t* colour = &console.video()[static_cast<std::size_t>(2 * ((5 + b / 64) * 80 + b % 64))];
    colour[0] = 'X';
    colour[1] = static_cast<std::uint8_t>(b);
  }
  console._setcursortype(kNoCursor);
  bool first = true;
  for (;;) {
    int key = console.getch();
    if (first) {
      console.video()[2 * (19 * 80 + 39)] = 'Z';
      first = false;
    }
    console.gotoxy(1, 25);
    console.cprintf("key %3d ", key);
    if (key == 'b') {
      console.sound(1200);
      console.delay(100);
      console.nosound();
    }
    if (key == 27) break;
  }
  terminal.close(&console);
  return 0;
}

class TerminalSessionTest : public ::testing::Test {
 protected:
  virtual const char* term() const { return "xterm-256color"; }
  void SetUp() override {
    ::setenv("TERM", term(), 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ASSERT_TRUE(term_.ok());
    ASSERT_GT(term_.start(show_and_echo_keys), 0);
    ASSERT_TRUE(term_.wait_until([&] { return term_.glyph(64, 9) == U'X'; })) << term_.dump();
  }
  void TearDown() override { ::unsetenv("LC_ALL"); }
  // Types `bytes` and waits for row 25 to show `code`.
  void expect_key(const std::string& bytes, int code) {
    char want[16];
    std::snprintf(want, sizeof want, "key %3d ", code);
    term_.type(bytes);
    EXPECT_TRUE(term_.wait_until([&] { return term_.text(1, 25, 8) == want; })) << "for " << code << "\n"
                                                                                << term_.dump();
  }

  PtyTerminal term_;
};

TEST_F(TerminalSessionTest, EveryByteShowsAsItsGlyphAndNoneActsAsAControl) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(term_.glyph(1 + b % 64, 1 + b / 64), cp437_glyph(static_cast<std::uint8_t>(b))) << b;
  }
  EXPECT_EQ(term_.glyph(1 + 0x1B, 1), U'\u2190');  // escape as ←
  // Bytes 7, 8, 10 and 13 in a cell neither ring nor move anything.
  EXPECT_EQ(term_.bells(), 0);
  for (int x = 65; x <= 80; ++x) EXPECT_EQ(term_.glyph(x, 1), U' ');
  EXPECT_FALSE(term_.cursor_visible());
}

TEST_F(TerminalSessionTest, EveryAttributeShowsInTheTerminalsColours) {
  for (int attr = 0; attr < 256; ++attr) {
    VTermScreenCell cell = term_.cell(1 + attr % 64, 6 + attr / 64);
    EXPECT_EQ(color_index(cell.fg), terminal_color(attr & 0x0F)) << attr;
    EXPECT_EQ(color_index(cell.bg), terminal_color((attr >> 4) & 7)) << attr;
    EXPECT_EQ(bool(cell.attrs.blink), (attr & 0x80) != 0) << attr;
    EXPECT_FALSE(cell.attrs.bold) << attr;
  }
}

TEST_F(TerminalSessionTest, ChangingOneCellSendsLittleAndKeysArriveAsPcCodes) {
  const std::size_t before = term_.output().size();
  expect_key("a", 'a');
  EXPECT_EQ(term_.glyph(40, 20), U'Z');
  // One cell and row 25's few: nothing like the whole screen again.
  EXPECT_LT(term_.output().size() - before, 120u) << term_.output().substr(before);
  expect_key("\x1b[B", 80);  // Down: 0, then its scan code
  expect_key("\x7f", 8);
  expect_key("\r", 13);
  expect_key("\xc3\xa9", 0x82);  // é
  // clang-format off
  expect_key("\x1b" "a", 30);    // Alt+A: 0, 30
  // clang-format on
  term_.type("\x1b");  // a lone Escape ends the loop
  std::optional<int> status = term_.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(term_.modes_restored());
  EXPECT_TRUE(term_.cursor_visible());
  EXPECT_FALSE(term_.alt_screen());
}

TEST_F(TerminalSessionTest, ToneIsTheTerminalBell) {
  term_.type("b");
  EXPECT_TRUE(term_.wait_until([&] { return term_.bells() == 1; }));
  EXPECT_EQ(term_.output().find("\x1b[10;"), std::string::npos);  // pitch is for the Linux console only
}

class LinuxConsoleSessionTest : public TerminalSessionTest {
 protected:
  const char* term() const override { return "linux"; }
};

TEST_F(LinuxConsoleSessionTest, ToneSetsThePitchAndLengthFirst) {
  term_.type("b");
  EXPECT_TRUE(term_.wait_until([&] { return term_.bells() == 1; }));
  const std::size_t pitch = term_.output().find("\x1b[10;1200]\x1b[11;100]");
  ASSERT_NE(pitch, std::string::npos);
  EXPECT_NE(term_.output().find('\a', pitch), std::string::npos);
  EXPECT_TRUE(term_.wait_until([&] { return term_.output().find("\x1b[10]\x1b[11]", pitch) != std::string::npos; }));
}

}  // namespace
}  // namespace yy
