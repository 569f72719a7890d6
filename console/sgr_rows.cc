#include "console/sgr_rows.h"

#include <cstdint>

#include "base/cp437.h"

namespace yy {
namespace {

// The SGR colour number (30 + n, 40 + n) of the PC's colours 0-7, whose
// order swaps red and blue, and brown (yellow) and cyan.
constexpr int kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool is_blank_on_black(const Cell& cell) {
  const bool blank = cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF;
  return blank && (cell.attr & 0x70) == 0;
}

std::string sgr_of(std::uint8_t attr) {
  std::string code =
      "\x1b[0;3" + std::to_string(kSgrColour[attr & 0x07]) + ";4" + std::to_string(kSgrColour[(attr >> 4) & 0x07]);
  if ((attr & 0x08) != 0) code += ";1";
  if ((attr & 0x80) != 0) code += ";5";
  return code + "m";
}

std::string glyph_of(std::uint8_t ch, bool utf8) {
  if (utf8) return glyph_utf8(ch);
  if (ch == 0x00) return " ";
  if (ch < 0x20 || ch == 0x7F) return "?";
  return std::string(1, static_cast<char>(ch));
}

// The columns of row `y` up to its last cell that shows anything; 0 for none.
int shown_width(const ConsoleModel& screen, int y) {
  int width = kScreenWidth;
  while (width > 0 && is_blank_on_black(screen.cell_at(width, y))) --width;
  return width;
}

}  // namespace

std::string sgr_rows(const ConsoleModel& screen, bool utf8) {
  int rows = kScreenHeight;
  while (rows > 0 && shown_width(screen, rows) == 0) --rows;
  std::string out;
  for (int y = 1; y <= rows; ++y) {
    const int width = shown_width(screen, y);
    int attr = -1;
    for (int x = 1; x <= width; ++x) {
      const Cell cell = screen.cell_at(x, y);
      if (cell.attr != attr) {
        out += sgr_of(cell.attr);
        attr = cell.attr;
      }
      out += glyph_of(cell.ch, utf8);
    }
    if (width > 0) out += "\x1b[0m";
    out += "\n";
  }
  return out;
}

}  // namespace yy
