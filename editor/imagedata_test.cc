/*
 * Uncrunches the editor's screen into a prefilled buffer and compares all 2000 cells with an
 * expected picture.
 */
#include "editor/imagedata.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/uncrunch.h"
#include "tests/expected_screen.h"

namespace yy {
namespace {

TEST(ImagedataTest, DecodesToTheEditorsScreenInEveryCell) {
  // 80 columns by 25 rows, a character and an attribute each; the filler shows which cells the
  // image leaves untouched.
  std::vector<std::uint8_t> screen(4000, 0xEE);
  uncrunch(IMAGEDATA, screen, IMAGEDATA.size());
  const ExpectedScreen expected;
  int wrong = 0;
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      // From 0 for (1, 1) to 3998 for (80, 25).
      const std::size_t at = static_cast<std::size_t>(2 * ((y - 1) * 80 + (x - 1)));
      const ExpectedCell& want = expected(x, y);
      const std::uint8_t ch = want.painted ? want.ch : 0xEE;
      const std::uint8_t attr = want.painted ? want.attr : 0xEE;
      if (screen[at] != ch || screen[at + 1] != attr) {
        ADD_FAILURE() << "(" << x << ", " << y << "): got " << int(screen[at]) << "/" << std::hex << int(screen[at + 1])
                      << ", want " << int(ch) << "/" << int(attr) << std::dec;
        // Ten wrong cells are enough to report.
        if (++wrong == 10) return;
      }
    }
  }
}

}  // namespace
}  // namespace yy
