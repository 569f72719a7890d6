#include "console/console_model.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "base/text_format.h"

namespace yy {
namespace {

constexpr int kLeftArrowScan = 75;
constexpr std::uint8_t kBlinkBit = 0x80;

}  // namespace

ConsoleModel::ConsoleModel(ConsoleDevice* device) : device_(device) {
  for (std::size_t i = 0; i < kVideoBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
}

void ConsoleModel::textcolor(int color) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (color & 0x8F));
}

void ConsoleModel::textbackground(int color) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & (0x0F | kBlinkBit)) | ((color & 0x07) << 4));
}

void ConsoleModel::clrscr() {
  for (std::size_t i = 0; i < kVideoBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
  x_ = 1;
  y_ = 1;
}

void ConsoleModel::gotoxy(int x, int y) {
  if (x < 1 || x > kScreenWidth || y < 1 || y > kScreenHeight) return;
  x_ = x;
  y_ = y;
}

int ConsoleModel::cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  cputs(text);
  return static_cast<int>(text.size());
}

void ConsoleModel::cputs(std::string_view text) {
  for (char c : text) putch(static_cast<unsigned char>(c));
}

void ConsoleModel::putch(int c) {
  switch (c & 0xFF) {
    case 7:
      if (device_ != nullptr) device_->bell(*this);
      break;
    case 8:
      if (x_ > 1) --x_;
      break;
    case 10: line_feed(); break;
    case 13: x_ = 1; break;
    default: write_glyph(static_cast<std::uint8_t>(c));
  }
}

void ConsoleModel::_setcursortype(int type) { cursor_type_ = type; }

int ConsoleModel::getch() {
  const int key = device_->read_key(*this);
  if (key == kNoKey) return kNoKey;
  return key >= kPastedByte ? kPastedByte + (key & 0xFF) : key & 0xFF;
}

char* ConsoleModel::cgets(char* buffer) {
  const int capacity = static_cast<unsigned char>(buffer[0]);
  const int limit = std::max(capacity - 1, 0);
  int count = 0;
  for (;;) {
    int key = getch();
    // A pasted byte is neither Enter nor Backspace: only the byte, stored.
    const bool pasted = key >= kPastedByte;
    if (pasted) key -= kPastedByte;
    bool erase = !pasted && key == 8;
    if (!pasted && key == kExtendedKey) {
      // The scan code belongs to this key; only the left arrow does anything.
      key = getch();
      erase = key == kLeftArrowScan;
      if (!erase && key != kNoKey) continue;
    }
    if (!pasted && (key == 13 || key == kNoKey)) break;
    if (erase) {
      if (count == 0) continue;
      --count;
      // Back, blank, back, across a row start too.
      if (x_ > 1) {
        --x_;
      } else if (y_ > 1) {
        x_ = kScreenWidth;
        --y_;
      }
      cells_[offset(x_, y_)] = ' ';
      cells_[offset(x_, y_) + 1] = attribute_;
      continue;
    }
    if (count == limit) continue;
    buffer[2 + count] = static_cast<char>(key);
    ++count;
    // The echo shows the key's glyph: a control key typed into a field must
    // not move the cursor or ring.
    write_glyph(static_cast<std::uint8_t>(key));
  }
  buffer[1] = static_cast<char>(count);
  buffer[2 + count] = '\0';
  return buffer + 2;
}

void ConsoleModel::present() {
  if (device_ != nullptr) device_->present(*this);
}

void ConsoleModel::delay(int ms) {
  if (device_ != nullptr) device_->wait(*this, ms, tone_hz_);
}

void ConsoleModel::write_glyph(std::uint8_t byte) {
  cells_[offset(x_, y_)] = byte;
  cells_[offset(x_, y_) + 1] = attribute_;
  advance();
}

void ConsoleModel::advance() {
  if (++x_ > kScreenWidth) {
    x_ = 1;
    line_feed();
  }
}

void ConsoleModel::line_feed() {
  if (y_ < kScreenHeight) {
    ++y_;
  } else {
    scroll_up();
  }
}

void ConsoleModel::scroll_up() {
  constexpr std::size_t kRow = 2 * kScreenWidth;
  std::copy(cells_.begin() + kRow, cells_.end(), cells_.begin());
  for (std::size_t i = kVideoBytes - kRow; i < kVideoBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
}

}  // namespace yy
