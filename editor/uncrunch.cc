/*
 * One pass turns the bytes into cells, carrying the current attribute, the start of the current
 * row and the write position, which are byte offsets into the screen.
 */
#include "editor/uncrunch.h"

#include <algorithm>

namespace yy {
namespace {

constexpr std::size_t kRowBytes = 160;
constexpr std::uint8_t kNewRow = 24;
constexpr std::uint8_t kBlankRun = 25;
constexpr std::uint8_t kCharRun = 26;
constexpr std::uint8_t kToggleBlink = 27;

}  // namespace

void uncrunch(std::span<const std::uint8_t> image, std::span<std::uint8_t> screen, std::size_t length) {
  length = std::min(length, image.size());
  std::uint8_t attribute = 0;
  std::size_t row_start = 0;
  std::size_t at = 0;
  auto write = [&](std::uint8_t c) {
    if (at + 1 < screen.size()) {
      screen[at] = c;
      screen[at + 1] = attribute;
    }
    // The position advances even when the cell lies outside the screen, so the excess of a long
    // run is dropped.
    at += 2;
  };
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = image[i];
    if (b < 16) {
      attribute = static_cast<std::uint8_t>((attribute & 0xF0) | b);
    } else if (b < 24) {
      // Mask 0x8F keeps blink and foreground: attribute 0x8C and code 19 give 0xBC.
      attribute = static_cast<std::uint8_t>((attribute & 0x8F) | ((b - 16) << 4));
    } else if (b == kNewRow) {
      row_start += kRowBytes;
      at = row_start;
    } else if (b == kBlankRun) {
      if (++i == length) break;
      for (int n = image[i]; n >= 0; --n) write(' ');
    } else if (b == kCharRun) {
      // Both operands must lie within the length, or decoding ends here.
      if (i + 2 >= length) break;
      const int n = image[++i];
      const std::uint8_t c = image[++i];
      for (int k = n; k >= 0; --k) write(c);
    } else if (b == kToggleBlink) {
      attribute ^= 0x80;
    } else if (b >= 32) {
      write(b);
    }
    // 28-31 mean nothing.
  }
}

}  // namespace yy
