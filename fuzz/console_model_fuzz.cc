// Fuzzes the console model's output: after any run of cprintf, cputs, putch,
// write_glyph, gotoxy and colour changes the cursor stays on the 80x25 screen, cprintf
// counts the bytes it formats, text that does not reach the screen's end lands
// at the cursor in the current colours, and every byte 7 rings once.
// Input: operations, each one byte of kind then its operands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console_model.h"
#include "fuzz/fuzz_check.h"

namespace {

class CountingDevice : public yy::ConsoleDevice {
 public:
  int read_key(const yy::ConsoleModel&) override { return 13; }
  void present(const yy::ConsoleModel&) override {}
  void wait(const yy::ConsoleModel&, int, int) override {}
  void bell(const yy::ConsoleModel&) override { ++bells; }
  int bells = 0;
};

// Reads operands from the input, giving zeros once it is used up.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    std::size_t n = byte();
    std::string s;
    while (n-- > 0 && !done()) s += static_cast<char>(byte());
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void check_cursor(const yy::ConsoleModel& screen) {
  YY_FUZZ_CHECK(screen.wherex() >= 1 && screen.wherex() <= yy::kScreenWidth);
  YY_FUZZ_CHECK(screen.wherey() >= 1 && screen.wherey() <= yy::kScreenHeight);
}

// Output of `text` from the cursor: where it holds no control byte (or they
// are written as glyphs) and ends before the screen's last cell is passed,
// each byte lands in the next cell.
void check_placed(const yy::ConsoleModel& screen, std::string_view text, bool as_glyphs, int x, int y,
                  std::uint8_t attr) {
  for (char c : text) {
    if (!as_glyphs && (c == 7 || c == 8 || c == 10 || c == 13)) return;
  }
  const std::size_t start = static_cast<std::size_t>((y - 1) * yy::kScreenWidth + (x - 1));
  const std::size_t cells = static_cast<std::size_t>(yy::kScreenWidth * yy::kScreenHeight);
  if (start + text.size() >= cells) return;  // it scrolled
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::size_t cell = start + k;
    const int cx = static_cast<int>(cell % yy::kScreenWidth) + 1;
    const int cy = static_cast<int>(cell / yy::kScreenWidth) + 1;
    YY_FUZZ_CHECK(screen.char_at(cx, cy) == static_cast<std::uint8_t>(text[k]));
    YY_FUZZ_CHECK(screen.attr_at(cx, cy) == attr);
  }
  const std::size_t end = start + text.size();
  YY_FUZZ_CHECK(screen.wherex() == static_cast<int>(end % yy::kScreenWidth) + 1);
  YY_FUZZ_CHECK(screen.wherey() == static_cast<int>(end / yy::kScreenWidth) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CountingDevice device;
  yy::ConsoleModel screen(&device);
  Reader in(data, size);
  int bells = 0;
  while (!in.done()) {
    const int x = screen.wherex();
    const int y = screen.wherey();
    const std::uint8_t attr = screen.text_attribute();
    std::string out;  // the bytes this operation outputs
    bool outputs = true;
    bool as_glyphs = false;
    switch (in.byte() % 10) {
      case 0: {
        const int gx = static_cast<std::int8_t>(in.byte());
        const int gy = static_cast<std::int8_t>(in.byte());
        screen.gotoxy(gx, gy);
        const bool on_screen = gx >= 1 && gx <= yy::kScreenWidth && gy >= 1 && gy <= yy::kScreenHeight;
        YY_FUZZ_CHECK(screen.wherex() == (on_screen ? gx : x) && screen.wherey() == (on_screen ? gy : y));
        outputs = false;
        break;
      }
      case 1: {
        const std::string text = in.text();
        out = text.substr(0, text.find('\0'));
        YY_FUZZ_CHECK(screen.cprintf("%s", text.c_str()) == static_cast<int>(out.size()));
        break;
      }
      case 2: {
        const int width = in.byte() * 8;
        const int high = in.byte();
        const int value = static_cast<std::int16_t>((high << 8) | in.byte());
        const auto bits = static_cast<unsigned>(value);
        char buf[4096];
        const int n = std::snprintf(buf, sizeof buf, "%*d|%-*x", width, value, width / 2, bits);
        out.assign(buf, static_cast<std::size_t>(n));
        YY_FUZZ_CHECK(screen.cprintf("%*d|%-*x", width, value, width / 2, bits) == n);
        break;
      }
      case 3:
        out = in.text();
        screen.cputs(out);
        break;
      case 4:
        out = std::string(1, static_cast<char>(in.byte()));
        screen.putch(static_cast<unsigned char>(out[0]));
        break;
      case 5:
        screen.textcolor(in.byte());
        outputs = false;
        break;
      case 6:
        screen.textbackground(in.byte());
        outputs = false;
        break;
      case 7:
        outputs = false;
        if (in.byte() % 8 == 0) {
          screen.clrscr();
          YY_FUZZ_CHECK(screen.wherex() == 1 && screen.wherey() == 1);
        }
        break;
      case 8:
        out = std::string(1, static_cast<char>(in.byte()));
        as_glyphs = true;
        screen.write_glyph(static_cast<std::uint8_t>(out[0]));
        break;
      default: {
        const int precision = in.byte();
        const std::string text = in.text();
        out = text.substr(0, std::min(text.find('\0'), static_cast<std::size_t>(precision)));
        YY_FUZZ_CHECK(screen.cprintf("%.*s", precision, text.c_str()) == static_cast<int>(out.size()));
        break;
      }
    }
    check_cursor(screen);
    if (outputs) check_placed(screen, out, as_glyphs, x, y, attr);
    if (!as_glyphs) bells += static_cast<int>(std::count(out.begin(), out.end(), '\a'));
    YY_FUZZ_CHECK(device.bells == bells);
  }
  return 0;
}
