// Fuzzes decoding a crunched screen image into a screen's cells. Input: two
// bytes of the length to decode (it may pass the image's end), two bytes of
// the size of a second, smaller screen, then the image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>

#include "editor/uncrunch.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kScreenBytes = 4000;

// Two fillings that differ in every byte, so that a byte the decoder writes
// is told from one it leaves.
std::uint8_t fill(int which, std::size_t i) { return static_cast<std::uint8_t>(which == 0 ? i * 13 + 5 : i * 13 + 6); }

// A screen of exactly `size` bytes on the heap, so any write past it is caught.
std::unique_ptr<std::uint8_t[]> decoded(std::span<const std::uint8_t> image, std::size_t length, std::size_t size,
                                        int which) {
  auto screen = std::make_unique<std::uint8_t[]>(size);
  for (std::size_t i = 0; i < size; ++i) screen[i] = fill(which, i);
  yy::uncrunch(image, std::span<std::uint8_t>(screen.get(), size), length);
  return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t length = static_cast<std::size_t>((data[0] << 8) | data[1]);
  const std::size_t small_size = static_cast<std::size_t>((data[2] << 8) | data[3]) % (kScreenBytes + 1);
  const std::span<const std::uint8_t> image(data + 4, size - 4);

  const auto a = decoded(image, length, kScreenBytes, 0);
  const auto b = decoded(image, length, kScreenBytes, 1);
  // A cell is written whole, the same whatever it held before, or left whole.
  for (std::size_t i = 0; i < kScreenBytes; i += 2) {
    const bool written = a[i] == b[i] && a[i + 1] == b[i + 1];
    const bool kept =
        a[i] == fill(0, i) && a[i + 1] == fill(0, i + 1) && b[i] == fill(1, i) && b[i + 1] == fill(1, i + 1);
    YY_FUZZ_CHECK(written || kept);
  }

  // Only the first `length` bytes of the image count.
  const std::size_t used = length < image.size() ? length : image.size();
  const auto cut = decoded(image.first(used), std::numeric_limits<std::size_t>::max(), kScreenBytes, 0);
  YY_FUZZ_CHECK(std::memcmp(cut.get(), a.get(), kScreenBytes) == 0);

  // A smaller screen gets the same cells as far as whole cells fit, and keeps
  // an odd byte at its end.
  const auto small = decoded(image, length, small_size, 0);
  for (std::size_t i = 0; i < small_size; ++i) {
    YY_FUZZ_CHECK(small[i] == (i + 1 < small_size || small_size % 2 == 0 ? a[i] : fill(0, i)));
  }
  return 0;
}
