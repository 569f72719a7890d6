#include "terminal/terminal_renderer.h"

#include <curses.h>

#include <cwchar>
#include <string>

#include "base/cp437.h"
#include "terminal/glyph_fallback.h"
#include "terminal/size_notice.h"

namespace yy {
namespace {

constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

}  // namespace

TerminalRenderer::TerminalRenderer(bool utf8, bool cp437_bytes)
    : utf8_(utf8), cp437_bytes_(cp437_bytes && !utf8), scheme_(has_colors() == TRUE, COLORS, COLOR_PAIRS) {
  for (const PairColors& p : scheme_.pairs()) {
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.fg), static_cast<short>(p.bg));
  }
  for (int b = 0; b < 256; ++b) {
    auto glyph = static_cast<wchar_t>(cp437_glyph(static_cast<std::uint8_t>(b)));
    // A glyph the locale counts as wide or unprintable would shift the row.
    glyphs_[static_cast<std::size_t>(b)] = ::wcwidth(glyph) == 1 ? glyph : 0;
  }
  drawn_.fill(kUnknown);
}

bool TerminalRenderer::too_small() { return LINES < kFewestRows || COLS < kScreenWidth; }

void TerminalRenderer::repaint_all() {
  repaint_all_ = true;
  cursor_state_ = -1;
}

void TerminalRenderer::paint(const ConsoleModel& screen) {
  if (too_small()) {
    show_notice();
    return;
  }
  if (notice_shown_ || repaint_all_) {
    werase(stdscr);
    drawn_.fill(kUnknown);
    if (repaint_all_) clearok(curscr, TRUE);
    notice_shown_ = false;
    repaint_all_ = false;
  }
  // Row 25 only where the terminal has it.
  const int rows = LINES < kScreenHeight ? LINES : kScreenHeight;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= kScreenWidth; ++x) {
      std::uint8_t byte = screen.char_at(x, y);
      std::uint8_t attribute = screen.attr_at(x, y);
      std::uint32_t key = byte | (std::uint32_t{attribute} << 8);
      std::uint32_t& drawn = drawn_[static_cast<std::size_t>((y - 1) * kScreenWidth + (x - 1))];
      if (drawn == key) continue;
      draw_cell(x, y, byte, attribute);
      drawn = key;
    }
  }
  const int cursor = !screen.cursor_shown() ? 0 : screen.cursor_type() == kSolidCursor ? 2 : 1;
  if (cursor != cursor_state_) {
    curs_set(cursor);
    cursor_state_ = cursor;
  }
  // A hidden cursor need not be moved at the end of each frame.
  leaveok(stdscr, cursor == 0 ? TRUE : FALSE);
  if (cursor != 0) wmove(stdscr, screen.wherey() - 1, screen.wherex() - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalRenderer::draw_cell(int x, int y, std::uint8_t byte, std::uint8_t attribute) {
  const CellLook look = scheme_.look(attribute);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  wchar_t text[2] = {L' ', L'\0'};
  if (!look.hide_glyph) {
    wchar_t glyph = utf8_ ? glyphs_[byte] : 0;
    if (glyph != 0) {
      text[0] = glyph;
    } else if (cp437_bytes_ && byte >= 0xDC && byte <= 0xDF) {
      text[0] = static_cast<wchar_t>(byte);  // ▄ ▌ ▐ ▀, sent as the byte itself
    } else {
      FallbackGlyph fallback = fallback_glyph(byte);
      if (fallback.line != '\0' && !utf8_) {
        text[0] = static_cast<wchar_t>(fallback.line);
        attrs |= A_ALTCHARSET;
      } else {
        text[0] = static_cast<wchar_t>(fallback.ascii);
      }
    }
  }
  cchar_t cell;
  setcchar(&cell, text, attrs, static_cast<short>(look.pair), nullptr);
  // The last cell of the terminal's bottom row reports an error for the
  // cursor that cannot follow it; the cell is drawn all the same.
  mvwadd_wch(stdscr, y - 1, x - 1, &cell);
}

void TerminalRenderer::show_notice() {
  const std::string text = size_notice("terminal", kScreenWidth, kFewestRows, COLS, LINES);
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, text.c_str(), COLS);
  if (cursor_state_ != 0) {
    curs_set(0);
    cursor_state_ = 0;
  }
  leaveok(stdscr, TRUE);
  if (repaint_all_) {
    clearok(curscr, TRUE);
    repaint_all_ = false;
  }
  wnoutrefresh(stdscr);
  doupdate();
  notice_shown_ = true;
  drawn_.fill(kUnknown);
}

}  // namespace yy
