#include "terminal/terminal_session_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/alt_keys.h"

namespace yy {
namespace {

// Keys as the Windows console hands them over, and the codes the PC's
// getch gave for them, which the editor's key loop expects.
TEST(PcKeyCodesTest, KeysGiveThePcCodes) {
  struct Case {
    const char* what;
    ConsoleKey key;
    std::deque<int> codes;
  } cases[] = {
      {"a letter", {'A', 0x1E, u'a', false}, {'a'}},
      {"a digit", {'5', 0x06, u'5', false}, {'5'}},
      {"Enter", {VK_RETURN, 0x1C, u'\r', false}, {13}},
      {"Backspace", {VK_BACK, 0x0E, u'\b', false}, {8}},
      {"Escape with its character", {VK_ESCAPE, 0x01, 27, false}, {27}},
      {"Escape without one, as Wine gives it", {VK_ESCAPE, 0x01, 0, false}, {27}},
      {"Alt+N opens field 1", {'N', 0x31, u'n', true}, {0, 49}},
      {"Alt+X", {'X', 0x2D, 0, true}, {0, 0x2D}},
      {"Alt+1", {'1', 0x02, u'1', true}, {0, 120}},
      {"Alt+0", {'0', 0x0B, u'0', true}, {0, 129}},
      {"left arrow", {VK_LEFT, 0x4B, 0, false}, {0, 0x4B}},
      {"Home", {VK_HOME, 0x47, 0, false}, {0, 0x47}},
      {"F1", {VK_F1, 0x3B, 0, false}, {0, 0x3B}},
      {"a CP437 letter", {0, 0, u'\u00E9', false}, {0x82}},
      {"a box-drawing character", {0, 0, u'\u2554', false}, {0xC9}},
      {"a character CP437 cannot hold", {0, 0, u'\u20AC', false}, {}},
      {"Shift alone", {VK_SHIFT, 0x2A, 0, false}, {}},
      {"Alt alone", {VK_MENU, 0x38, 0, true}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(pc_key_codes(c.key), c.codes) << c.what;
}

// The same codes as a terminal's Escape and the key give on Linux.
TEST(PcKeyCodesTest, AltWithADigitOrPunctuationGivesThePcCodes) {
  for (const AltKey& k : kAltKeys) {
    for (char key : {k.unshifted, k.shifted}) {
      const ConsoleKey alt{k.virtual_key, k.scan_code, static_cast<char16_t>(key), true};
      EXPECT_EQ(pc_key_codes(alt), (std::deque<int>{0, k.code})) << "Alt+" << key;
    }
  }
}

TEST(ConsoleCellTest, GlyphsFromTheTableAndThePcColours) {
  struct Case {
    std::uint8_t byte, attribute;
    ConsoleCell cell;
  } cases[] = {
      {'A', 0x07, {u'A', 0x07}},       {0x00, 0x07, {u' ', 0x07}},
      {0x01, 0x1E, {u'\u263A', 0x1E}},  // the control range shows its glyphs
      {0x1B, 0x07, {u'\u2190', 0x07}}, {0xC9, 0x1F, {u'\u2554', 0x1F}},
      {0xDB, 0x4C, {u'\u2588', 0x4C}}, {0xFF, 0x70, {u'\u00A0', 0x70}},
      {'W', 0x9E, {u'W', 0x1E}},  // blinking yellow on blue: steady yellow on blue
  };
  for (const Case& c : cases) EXPECT_EQ(console_cell(c.byte, c.attribute), c.cell) << int(c.byte);
  // The console's colour bits are the PC's: blue 1, green 2, red 4, bright 8.
  EXPECT_EQ(console_cell(' ', 0x1E).attributes,
            BACKGROUND_BLUE | FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY);
}

}  // namespace
}  // namespace yy
