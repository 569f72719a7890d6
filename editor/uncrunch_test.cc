/*
 * Tests the decoder on small handmade images. Each table case paints onto a screen of 80 x 25
 * cells filled with a sentinel, and the whole screen is compared with a sparse map of expected
 * cells, so a stray write fails as surely as a missing one. The last test looks at the raw bytes
 * instead, to see what happens beyond the end of the span.
 */
#include "editor/uncrunch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/console_model.h"

namespace yy {

// How a failing comparison shows a cell.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  // The character shows in decimal and the attribute in hex: 'x' with 0xB3 gives 120/b3.
  return os << int(c.ch) << '/' << std::hex << int(c.attr) << std::dec;
}

namespace {

using Bytes = std::vector<std::uint8_t>;
// No image here writes character 0xEE, so a cell that still holds it was not painted.
constexpr std::uint8_t kSentinel = 0xEE;

// Cells by 0-based index from the first; every other cell must keep the sentinel.
using Cells = std::map<int, Cell>;

Cells run(int from, int count, Cell cell) {
  Cells cells;
  for (int i = 0; i < count; ++i) cells[from + i] = cell;
  return cells;
}

// insert() skips an index already present, so where both maps have a cell the left one wins; the
// cases below join maps that do not overlap.
Cells operator+(Cells a, const Cells& b) {
  a.insert(b.begin(), b.end());
  return a;
}

void expect_painted(const char* what, const Bytes& image, std::size_t length, const Cells& expected) {
  std::vector<std::uint8_t> screen(4000, kSentinel);
  uncrunch(image, screen, length);
  for (int i = 0; i < 2000; ++i) {
    Cell got{screen[2 * static_cast<std::size_t>(i)], screen[2 * static_cast<std::size_t>(i) + 1]};
    auto want = expected.find(i);
    Cell expect = want == expected.end() ? Cell{kSentinel, kSentinel} : want->second;
    ASSERT_EQ(got, expect) << what << ", cell " << i;
  }
}

// 19 gives attribute 0x30, 27 makes it 0xB0 and 15 makes it 0xBF; then b replaces the low four
// bits, so b = 3 leaves 0xB3.
TEST(UncrunchTest, CodesBelow16SetTheForegroundOnly) {
  for (std::uint8_t b = 0; b < 16; ++b) {
    // Background 3 and blink set first must survive.
    expect_painted("foreground", {19, 27, 15, b, 'x'}, 5, {{0, {'x', static_cast<std::uint8_t>(0xB0 | b)}}});
  }
}

// 12 and 27 give 0x8C and 23 fills the background to 0xFC, so code 16 must clear those bits again
// to reach 0x8C.
TEST(UncrunchTest, Codes16To23SetTheBackgroundOnly) {
  for (std::uint8_t b = 16; b < 24; ++b) {
    expect_painted("background", {12, 27, 23, b, 'x'}, 5,
                   {{0, {'x', static_cast<std::uint8_t>(0x8C | ((b - 16) << 4))}}});
  }
}

// In the row start case, 85 copies of x fill cells 0 to 84, and 24 then goes back to cell 80,
// where y replaces an x.
TEST(UncrunchTest, EachCodeDoesItsOneThing) {
  struct Case {
    const char* what;
    Bytes image;
    Cells cells;
  } cases[] = {
      {"attribute starts at 0", {'a'}, {{0, {'a', 0x00}}}},
      {"characters 32-255 are written", {32, 'A', 255}, {{0, {' ', 0}}, {1, {'A', 0}}, {2, {255, 0}}}},
      {"24 starts the next row",
       {'a', 'b', 24, 'c', 24, 24, 'd'},
       {{0, {'a', 0}}, {1, {'b', 0}}, {80, {'c', 0}}, {240, {'d', 0}}}},
      {"24 moves from the row start, not the write position",
       {26, 84, 'x', 24, 'y'},
       run(0, 80, {'x', 0}) + Cells{{80, {'y', 0}}} + run(81, 4, {'x', 0})},
      {"25 0 writes one blank", {17, 25, 0, 'z'}, {{0, {' ', 0x10}}, {1, {'z', 0x10}}}},
      {"25 n writes n + 1 blanks", {17, 14, 25, 4, 'z'}, run(0, 5, {' ', 0x1E}) + Cells{{5, {'z', 0x1E}}}},
      {"25 255 writes 256 blanks", {25, 255}, run(0, 256, {' ', 0})},
      {"26 0 c writes c once, even a code byte", {26, 0, 7, 26, 0, 24}, {{0, {7, 0}}, {1, {24, 0}}}},
      {"26 n c writes n + 1 copies", {9, 26, 2, 0xC4, 'e'}, run(0, 3, {0xC4, 0x09}) + Cells{{3, {'e', 0x09}}}},
      {"26 255 c writes 256 copies", {26, 255, '-'}, run(0, 256, {'-', 0})},
      {"27 toggles blink", {27, 'a', 27, 'b'}, {{0, {'a', 0x80}}, {1, {'b', 0x00}}}},
      {"28-31 are ignored", {28, 29, 30, 31, 'q'}, {{0, {'q', 0}}}},
      {"runs use the current attribute", {20, 27, 26, 1, 'w'}, run(0, 2, {'w', 0xC0})},
  };
  for (const Case& c : cases) expect_painted(c.what, c.image, c.image.size(), c.cells);
}

// In the cut character run, 26 stands at index 1 and its character at index 3, outside length 3,
// so nothing is written although the image holds the x.
TEST(UncrunchTest, TheLengthCountsSourceBytesOperandsIncluded) {
  expect_painted("length 0 paints nothing", {'a', 'b'}, 0, {});
  expect_painted("stops when the length is used up", {'a', 'b', 'c'}, 2, {{0, {'a', 0}}, {1, {'b', 0}}});
  expect_painted("operands count", {25, 1, 'k', 'l'}, 3, run(0, 2, {' ', 0}) + Cells{{2, {'k', 0}}});
  expect_painted("a blank run cut before its operand", {'a', 25, 9}, 2, {{0, {'a', 0}}});
  expect_painted("a character run cut before its character", {'a', 26, 9, 'x'}, 3, {{0, {'a', 0}}});
  expect_painted("a length past the image stops at its end", {'a'}, 99, {{0, {'a', 0}}});
}

// The span covers two cells of the three: the run of ten fills both, and y, at offset 320, is
// dropped.
TEST(UncrunchTest, NothingIsWrittenPastTheScreen) {
  std::vector<std::uint8_t> screen(6, kSentinel);
  uncrunch(Bytes{26, 9, 'x', 24, 24, 'y'}, std::span(screen).first(4), 6);
  EXPECT_EQ(screen, (std::vector<std::uint8_t>{'x', 0, 'x', 0, kSentinel, kSentinel}));
}

}  // namespace
}  // namespace yy
