#include "console/console_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_keyboard.h"

namespace yy {
namespace {

class ConsoleModelTest : public ::testing::Test {
 protected:
  ScriptedKeyboard keys_;
  ConsoleModel console_{&keys_};
};

TEST_F(ConsoleModelTest, ColoursCombineIntoTheAttributeAndClearUsesThem) {
  EXPECT_EQ(console_.text_attribute(), 0x07);
  console_.textcolor(14);
  console_.textbackground(1);
  EXPECT_EQ(console_.text_attribute(), 0x1E);
  console_.textcolor(142);  // blinking yellow
  EXPECT_EQ(console_.text_attribute(), 0x9E);
  console_.textbackground(9);  // only 0-7 are backgrounds
  EXPECT_EQ(console_.text_attribute(), 0x9E);
  console_.textcolor(10);
  EXPECT_EQ(console_.text_attribute(), 0x1A);

  console_.gotoxy(40, 12);
  console_.cprintf("x");
  console_.clrscr();
  EXPECT_EQ(console_.wherex(), 1);
  EXPECT_EQ(console_.wherey(), 1);
  for (int y = 1; y <= kScreenHeight; ++y) {
    for (int x = 1; x <= kScreenWidth; ++x) {
      ASSERT_EQ(console_.char_at(x, y), ' ');
      ASSERT_EQ(console_.attr_at(x, y), 0x1A);
    }
  }
  EXPECT_EQ(console_.video()[0], ' ');
  EXPECT_EQ(console_.video()[1], 0x1A);
}

TEST_F(ConsoleModelTest, CprintfControlBytesAndGlyphs) {
  struct Case {
    const char* what;
    int x, y;
    std::string text;
    std::string row;  // 6 cells from (x, y)
    int end_x, end_y;
  } cases[] = {
      {"backspace moves left and erases nothing", 10, 3, "AB\bC", "AC    ", 12, 3},
      {"backspace twice", 10, 3, "AB\b\b", "AB    ", 10, 3},
      {"carriage return", 10, 3, "abc\rZ", "abc   ", 2, 3},
      {"line feed keeps the column", 10, 3, "ab\ncd", "ab    ", 14, 4},
      {"escape and other control bytes show as glyphs", 10, 3, "\x1b[2J\x01\x0c", "\x1b[2J\x01\x0c", 16, 3},
      {"byte 7 beeps in place", 10, 3, "a\ab", "ab    ", 12, 3},
  };
  for (const Case& c : cases) {
    console_.clrscr();
    console_.gotoxy(c.x, c.y);
    console_.cputs(c.text);
    EXPECT_EQ(screen_text(console_, c.x, c.y, 6), c.row) << c.what;
    EXPECT_EQ(console_.wherex(), c.end_x) << c.what;
    EXPECT_EQ(console_.wherey(), c.end_y) << c.what;
  }
  // The line feed's second half landed one row down, in the same column.
  EXPECT_EQ(screen_text(console_, 10, 4, 6), "      ");
  console_.clrscr();
  console_.gotoxy(10, 3);
  console_.cputs("ab\ncd");
  EXPECT_EQ(screen_text(console_, 12, 4, 2), "cd");
  EXPECT_EQ(keys_.events(), std::vector<std::string>{"bell"});
  console_.cputs("\r\b");
  EXPECT_EQ(console_.wherex(), 1);  // no further left than column 1

  console_.gotoxy(5, 7);
  for (std::uint8_t b : {7, 8, 10, 13}) console_.write_glyph(b);
  EXPECT_EQ(screen_text(console_, 5, 7, 4), "\a\b\n\r");
  EXPECT_EQ(console_.wherex(), 9);
  EXPECT_EQ(keys_.events().size(), 1u);  // no second bell
}

TEST_F(ConsoleModelTest, CprintfFormatsAndCountsItsBytes) {
  console_.textcolor(14);
  EXPECT_EQ(console_.cprintf("Current Setting : %s (%d)", "X.ANS", 2), 27);
  EXPECT_EQ(screen_text(console_, 1, 1, 27), "Current Setting : X.ANS (2)");
  EXPECT_EQ(console_.attr_at(27, 1), 0x0E);
  EXPECT_EQ(console_.attr_at(28, 1), 0x07);
}

TEST_F(ConsoleModelTest, OutputWrapsAtColumn80AndScrollsAtTheBottom) {
  console_.gotoxy(79, 2);
  console_.cputs("abc");
  EXPECT_EQ(console_.char_at(79, 2), 'a');
  EXPECT_EQ(console_.char_at(80, 2), 'b');
  EXPECT_EQ(console_.char_at(1, 3), 'c');
  EXPECT_EQ(console_.wherex(), 2);
  EXPECT_EQ(console_.wherey(), 3);

  console_.clrscr();
  console_.cputs("top");
  console_.gotoxy(1, 2);
  console_.cputs("second");
  console_.textbackground(1);
  console_.gotoxy(79, 25);
  console_.cputs("xyz");  // y fills the last row: everything moves up
  EXPECT_EQ(screen_text(console_, 1, 1, 6), "second");
  EXPECT_EQ(screen_text(console_, 78, 24, 3), " xy");
  EXPECT_EQ(console_.char_at(1, 25), 'z');
  EXPECT_EQ(console_.attr_at(2, 25), 0x17);  // the new row is blank in the current colours
  EXPECT_EQ(console_.attr_at(2, 24), 0x07);
  EXPECT_EQ(console_.wherex(), 2);
  EXPECT_EQ(console_.wherey(), 25);

  console_.cputs("\n");
  EXPECT_EQ(console_.char_at(1, 24), 'z');
  EXPECT_EQ(screen_text(console_, 1, 1, 6), "      ");
  EXPECT_EQ(console_.wherey(), 25);
}

TEST_F(ConsoleModelTest, GotoxyOffTheScreenIsIgnored) {
  console_.gotoxy(5, 6);
  for (auto [x, y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    console_.gotoxy(x, y);
    EXPECT_EQ(console_.wherex(), 5);
    EXPECT_EQ(console_.wherey(), 6);
  }
}

TEST_F(ConsoleModelTest, LineInputFollowsTheConsoleRules) {
  // clang-format off
  struct Case {
    const char* what;
    int capacity;
    std::vector<int> keys;
    std::string stored;
    std::string shown;  // 10 cells from the input position
  } cases[] = {
      {"Enter ends", 9, keys_of("abc\r"), "abc", "abc       "},
      {"Enter at once", 9, keys_of("\r"), "", "          "},
      {"capacity limits to N - 1", 9, keys_of("abcdefghij\r"), "abcdefgh", "abcdefgh  "},
      {"Backspace erases", 9, keys_of("abc\b\bd\r"), "ad", "ad        "},
      {"Backspace on nothing", 9, keys_of("\b\bx\r"), "x", "x         "},
      {"left arrow erases", 9, {'a', 'b', 0, 75, 'c', 13}, "ac", "ac        "},
      {"other extended keys ignored with their scan code", 9, {'a', 0, 72, 0, 59, 0, 49, 0, 28, 'b', 13}, "ab",
       "ab        "},
      {"Escape is stored", 9, keys_of("\x1b[2J\r"), "\x1b[2J", "\x1b[2J      "},
      {"control keys echo as glyphs", 9, keys_of("a\nb\ac\r"), "a\nb\ac", "a\nb\ac     "},
      {"erasing after the limit", 3, keys_of("abc\bd\r"), "ad", "ad        "},
      {"capacity 0 reads nothing", 0, keys_of("ab\r"), "", "          "},
      // A paste is bytes, never keys: its Escape, Backspace and Enter are stored.
      {"a paste with an Escape inside", 9, joined({keys_of("a"), pasted_keys("\x1b[2J"), keys_of("b\r")}), "a\x1b[2Jb",
       "a\x1b[2Jb    "},
      {"pasted Backspace and Enter stand as bytes", 9, joined({pasted_keys("x\b\ry"), keys_of("\r")}), "x\b\ry",
       "x\b\ry      "},
      {"a paste cut at the capacity", 5, joined({keys_of("a"), pasted_keys("bcdefg"), keys_of("\bz\r")}), "abcz",
       "abcz      "},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScriptedKeyboard keys(c.keys);
    ConsoleModel console(&keys);
    console.textcolor(10);
    console.gotoxy(30, 8);
    console.cputs("__________");
    console.gotoxy(20, 8);
    console.cputs("|");  // must survive Backspace on an empty line
    console.gotoxy(30, 8);
    char buffer[16] = {static_cast<char>(c.capacity)};
    char* text = console.cgets(buffer);
    EXPECT_TRUE(keys.used_up()) << c.what;
    EXPECT_EQ(text, buffer + 2) << c.what;
    EXPECT_EQ(static_cast<unsigned char>(buffer[1]), c.stored.size()) << c.what;
    EXPECT_EQ(std::string(text), c.stored) << c.what;
    // The untouched rest of the field still shows; erased cells are blank.
    std::string shown = screen_text(console, 30, 8, 10);
    for (std::size_t i = c.stored.size(); i < shown.size(); ++i) {
      if (shown[i] == '_') shown[i] = ' ';
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(console.wherex(), 30 + static_cast<int>(c.stored.size())) << c.what;
    EXPECT_EQ(console.char_at(20, 8), '|') << c.what;
    EXPECT_EQ(console.attr_at(30, 8), 0x0A) << c.what;
    EXPECT_TRUE(keys.events().empty()) << c.what;  // the echo of byte 7 does not ring
  }
}

TEST_F(ConsoleModelTest, ErasedCellsAreBlankAndNotTheOldText) {
  ScriptedKeyboard keys(keys_of("abc\b\b\r"));
  ConsoleModel console(&keys);
  console.gotoxy(5, 5);
  char buffer[8] = {5};
  console.cgets(buffer);
  EXPECT_EQ(screen_text(console, 5, 5, 3), "a  ");
  EXPECT_EQ(console.wherex(), 6);
}

TEST_F(ConsoleModelTest, TonesAndCursorReachTheDevice) {
  console_.sound(1200);
  console_.delay(100);
  console_.nosound();
  console_.delay(5);
  EXPECT_EQ(keys_.events(), (std::vector<std::string>{"wait 100 tone 1200", "wait 5 tone 0"}));
  EXPECT_TRUE(console_.cursor_shown());
  console_._setcursortype(kNoCursor);
  EXPECT_FALSE(console_.cursor_shown());
  console_._setcursortype(kNormalCursor);
  EXPECT_TRUE(console_.cursor_shown());
}

TEST_F(ConsoleModelTest, GetchHandsOutKeysWithoutEcho) {
  keys_.add({'y', 0, 49, kPastedByte + 0x1B});
  EXPECT_EQ(console_.getch(), 'y');
  EXPECT_EQ(console_.getch(), 0);
  EXPECT_EQ(console_.getch(), 49);
  EXPECT_EQ(console_.getch(), kPastedByte + 0x1B);  // told apart from the Escape key
  EXPECT_EQ(screen_text(console_, 1, 1, 3), "   ");
  EXPECT_EQ(console_.wherex(), 1);
}

}  // namespace
}  // namespace yy
