// For tests: the editor's fixed screen cell by cell, built from its layout
// (the boxes, key caps and texts), independently of the image source.
#ifndef YY_TESTS_EXPECTED_SCREEN_H_
#define YY_TESTS_EXPECTED_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace yy {

struct ExpectedCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x10;
  bool painted = true;  // false for column 80, which the image leaves alone
};

// Cells by (x, y), 1-based.
class ExpectedScreen {
 public:
  ExpectedScreen() {
    for (int y = 1; y <= 25; ++y) {
      at(1, y) = {' ', 0x00, true};
      at(80, y).painted = false;
    }
    box(1, 3);
    box(4, 6);
    box(7, 22);
    box(23, 25);
    text(4, 2, "Yesteryearologia v1.1", 0x1C);
    const int label_rows[6] = {8, 10, 12, 15, 18, 20};
    for (int k = 0; k < 6; ++k) {
      const int row = label_rows[k];
      at(3, row) = {0xB3, 0x7F};
      at(4, row) = {static_cast<std::uint8_t>('1' + k), 0x70};
      at(5, row) = {0xB3, 0x7F};
      at(6, row) = {0xDC, 0x10};
      for (int x = 4; x <= 6; ++x) at(x, row + 1) = {0xDF, 0x10};
    }
    text(8, 8, "Clear Screen Code", 0x1A);
    field(28, 39, 8);
    text(42, 8, "(leave empty for no screen clearing)", 0x1A);
    text(8, 10, "Special Footer Code", 0x1A);
    field(28, 39, 10);
    text(42, 10, "(put your bbs code here for pausing)", 0x1A);
    text(8, 12, "Path, name and extension of .ANS output file", 0x1A);
    field(8, 78, 13);
    text(8, 15, "Path, name and extension of .ASC file", 0x1A);
    field(8, 78, 16);
    text(8, 18, "[", 0x1A);
    text(75, 18, "]", 0x1A);
    text(8, 20, "[", 0x1A);
    text(48, 20, "]", 0x1A);
    text(4, 24, "ESC - Exit", 0x1E);
    text(56, 24, "Help - Read The Book!", 0x1C);
  }

  const ExpectedCell& operator()(int x, int y) const { return cells_[index(x, y)]; }

  // `s` written over the layout from (x, y) in `attr`, as the editor shows a value.
  void show(int x, int y, std::string_view s, std::uint8_t attr) { text(x, y, s, attr); }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>((y - 1) * 80 + (x - 1)); }
  ExpectedCell& at(int x, int y) { return cells_[index(x, y)]; }

  void box(int top, int bottom) {
    at(2, top) = {0xDA, 0x10};
    for (int x = 3; x <= 78; ++x) at(x, top) = {0xC4, 0x10};
    at(79, top) = {0xBF, 0x19};
    for (int y = top + 1; y < bottom; ++y) {
      at(2, y) = {0xB3, 0x10};
      at(79, y) = {0xB3, 0x19};
    }
    at(2, bottom) = {0xC0, 0x10};
    for (int x = 3; x <= 78; ++x) at(x, bottom) = {0xC4, 0x19};
    at(79, bottom) = {0xD9, 0x19};
  }
  void text(int x, int y, std::string_view s, std::uint8_t attr) {
    for (char c : s) at(x++, y) = {static_cast<std::uint8_t>(c), attr};
  }
  // "[" in column `open`, blanks on black between, "]" in column `close`.
  void field(int open, int close, int y) {
    text(open, y, "[", 0x1A);
    for (int x = open + 1; x < close; ++x) at(x, y) = {' ', 0x0A};
    text(close, y, "]", 0x1A);
  }

  std::array<ExpectedCell, 2000> cells_{};
};

// The screen as the editor shows it waiting for a key with the default
// configuration loaded: the status line blanked, the six values in their fields.
inline ExpectedScreen screen_with_defaults() {
  ExpectedScreen s;
  s.show(4, 5, std::string(74, ' '), 0x1A);
  s.show(30, 8, "\x1b[2J", 0x0A);
  s.show(30, 10, "%PA", 0x0A);
  s.show(10, 13, "FILENAME.ANS", 0x0A);
  s.show(10, 16, "FILENAME.ASC", 0x0A);
  s.show(10, 18, "CREATE new .ANS/.ASC file(s) using the names specified in 3 & 4.", 0x1E);
  s.show(10, 20, "Generate SIMPLE .ANS/.ASC output screens. ", 0x1E);  // the blank wipes the COMPLEX text's end
  return s;
}

}  // namespace yy

#endif  // YY_TESTS_EXPECTED_SCREEN_H_
