#include "terminal/glyph_fallback.h"

#include <gtest/gtest.h>

namespace yy {
namespace {

TEST(GlyphFallbackTest, EveryByteHasAPrintableAsciiStandIn) {
  for (int b = 0; b < 256; ++b) {
    FallbackGlyph g = fallback_glyph(static_cast<std::uint8_t>(b));
    EXPECT_GE(g.ascii, 0x20) << b;
    EXPECT_LE(g.ascii, 0x7E) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(g.ascii, b);
      EXPECT_EQ(g.line, 0) << b;
    }
  }
}

TEST(GlyphFallbackTest, BoxesArrowsAndBlocksUseLineDrawing) {
  struct Case {
    std::uint8_t byte;
    char line;
    char ascii;
  } cases[] = {
      {0xDA, 'l', '+'}, {0xC4, 'q', '-'}, {0xBF, 'k', '+'}, {0xB3, 'x', '|'}, {0xC0, 'm', '+'},
      {0xD9, 'j', '+'}, {0xC5, 'n', '+'}, {0xCD, 'q', '-'}, {0xBA, 'x', '|'}, {0xC9, 'l', '+'},
      {0xDC, 'a', '#'}, {0xDF, 'a', '#'}, {0xB1, 'a', ':'}, {0x1B, ',', '<'}, {0x1A, '+', '>'},
      {0x18, '-', '^'}, {0x19, '.', 'v'}, {0x82, 0, 'e'},   {0x00, 0, ' '},   {0xFF, 0, ' '},
  };
  for (const Case& c : cases) {
    FallbackGlyph g = fallback_glyph(c.byte);
    EXPECT_EQ(g.line, c.line) << int(c.byte);
    EXPECT_EQ(g.ascii, c.ascii) << int(c.byte);
  }
}

}  // namespace
}  // namespace yy
