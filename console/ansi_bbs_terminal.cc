#include "console/ansi_bbs_terminal.h"

#include <algorithm>

namespace yy {
namespace {

constexpr int kTabStop = 8;

// The PC's colour number of SGR colour n (30 + n, 40 + n): red and blue,
// brown (yellow) and cyan are swapped.
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

AnsiBbsTerminal::AnsiBbsTerminal() = default;

void AnsiBbsTerminal::write(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kText: break;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kSequence;
          parameters_.clear();
          continue;
        }
        // A lone escape shows nothing; the byte after it is text again.
        state_ = State::kText;
        break;
      case State::kSequence:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kText;
          control_sequence(c);
        } else if (b >= 0x20 && b <= 0x3F) {
          parameters_.push_back(c);
        } else {
          // A control byte ends a broken code, and acts as itself.
          state_ = State::kText;
          break;
        }
        continue;
    }
    switch (b) {
      case 0x00:
      case 0x07: break;
      case 0x1B:  // ESC
        state_ = State::kEscape;
        break;
      case 0x09: {
        // To the next stop; past the last one, to the start of the next row.
        const int stop = ((screen_.wherex() - 1) / kTabStop + 1) * kTabStop + 1;
        if (stop <= kScreenWidth) {
          screen_.gotoxy(stop, screen_.wherey());
        } else {
          screen_.putch('\r');
          screen_.putch('\n');
        }
        break;
      }
      case 0x08:
      case 0x0A:
      case 0x0D: screen_.putch(b); break;
      default: screen_.write_glyph(b);
    }
  }
}

int AnsiBbsTerminal::parameter(std::size_t i, int if_absent) const {
  return i < values_.size() && values_[i] >= 0 ? values_[i] : if_absent;
}

void AnsiBbsTerminal::control_sequence(char final_byte) {
  // The parameters: numbers between semicolons, an empty one absent (-1); a
  // private code ('?' and the like before them) changes nothing on the screen.
  values_.clear();
  if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
  int value = -1;
  for (char c : parameters_) {
    if (c >= '0' && c <= '9') {
      value = std::min(9999, std::max(value, 0) * 10 + (c - '0'));
    } else if (c == ';') {
      values_.push_back(value);
      value = -1;
    }
  }
  values_.push_back(value);

  const int x = screen_.wherex(), y = screen_.wherey();
  const int n = std::max(1, parameter(0, 1));
  switch (final_byte) {
    case 'A': screen_.gotoxy(x, std::max(1, y - n)); break;
    case 'B': screen_.gotoxy(x, std::min(kScreenHeight, y + n)); break;
    case 'C': screen_.gotoxy(std::min(kScreenWidth, x + n), y); break;
    case 'D': screen_.gotoxy(std::max(1, x - n), y); break;
    case 'H':
    case 'f':
      screen_.gotoxy(std::clamp(parameter(1, 1), 1, kScreenWidth), std::clamp(parameter(0, 1), 1, kScreenHeight));
      break;
    case 'J':
      switch (parameter(0, 0)) {
        case 0: erase(x, y, kScreenWidth, kScreenHeight); break;
        case 1: erase(1, 1, x, y); break;
        case 2:
          // ANSI.SYS and the BBS terminals after it home the cursor too.
          screen_.clrscr();
          break;
      }
      break;
    case 'K':
      switch (parameter(0, 0)) {
        case 0: erase(x, y, kScreenWidth, y); break;
        case 1: erase(1, y, x, y); break;
        case 2: erase(1, y, kScreenWidth, y); break;
      }
      break;
    case 'm': select_graphic_rendition(); break;
    case 's':
      saved_x_ = x;
      saved_y_ = y;
      break;
    case 'u': screen_.gotoxy(saved_x_, saved_y_); break;
    default: break;
  }
}

void AnsiBbsTerminal::select_graphic_rendition() {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const int p = parameter(i, 0);
    if (p == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5 || p == 6) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p == 22) {
      bold_ = false;
    } else if (p == 25) {
      blink_ = false;
    } else if (p == 27) {
      reverse_ = false;
    } else if (p >= 30 && p <= 37) {
      foreground_ = kPcColour[p - 30];
    } else if (p == 39) {
      foreground_ = 7;
    } else if (p >= 40 && p <= 47) {
      background_ = kPcColour[p - 40];
    } else if (p == 49) {
      background_ = 0;
    }
  }
  apply_colours();
}

void AnsiBbsTerminal::apply_colours() {
  const int fg = reverse_ ? background_ : foreground_, bg = reverse_ ? foreground_ : background_;
  screen_.textcolor((fg | (bold_ ? 8 : 0)) | (blink_ ? 128 : 0));
  screen_.textbackground(bg);
}

void AnsiBbsTerminal::erase(int from_x, int from_y, int to_x, int to_y) {
  auto cells = screen_.video();
  const std::uint8_t attr = screen_.text_attribute();
  for (int y = from_y; y <= to_y; ++y) {
    const int first = y == from_y ? from_x : 1, last = y == to_y ? to_x : kScreenWidth;
    for (int x = first; x <= last; ++x) {
      const auto at = 2 * (static_cast<std::size_t>(y - 1) * kScreenWidth + static_cast<std::size_t>(x - 1));
      cells[at] = ' ';
      cells[at + 1] = attr;
    }
  }
}

}  // namespace yy
