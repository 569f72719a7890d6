#include "base/cp437.h"

#include <gtest/gtest.h>

namespace yy {
namespace {

TEST(Cp437Test, GlyphsOfTheScreensCharacters) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  } cases[] = {
      // clang-format off
      {0xC4, "─"}, {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"}, {0xD9, "┘"}, {0xB3, "│"},
      {0xDC, "▄"}, {0xDF, "▀"}, {0xFA, "·"}, {0x1B, "←"}, {0x01, "☺"}, {0x7F, "⌂"},
      {0x00, " "}, {0x82, "é"}, {0xFF, "\u00A0"}, {'A', "A"},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(glyph_utf8(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437Test, EveryTextByteSurvivesTheRoundTrip) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    std::string one(1, static_cast<char>(b));
    auto back = utf8_to_cp437_text(cp437_to_utf8(one));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, one) << b;
  }
}

TEST(Cp437Test, TextThatCp437CannotHoldIsRefusedWithItsPosition) {
  struct Case {
    const char* utf8;
    std::size_t bad_at;
  } cases[] = {
      {"Gdańsk", 3},         // ń is not in the code page
      {"ok \u263A", 3},      // a control-range glyph would become a control byte
      {"tab\there", 3},      // control characters are not text
      {"bad \xC3", 4},       // cut UTF-8 sequence
      {"over \xC0\xAF", 5},  // overlong form
      {"curly \u201Cq\u201D", 6},
  };
  for (const Case& c : cases) {
    std::size_t at = 99;
    EXPECT_FALSE(utf8_to_cp437_text(c.utf8, &at).has_value()) << c.utf8;
    EXPECT_EQ(at, c.bad_at) << c.utf8;
  }
  EXPECT_EQ(utf8_to_cp437_text("Zürich café").value(), "Z\x81rich caf\x82");
}

}  // namespace
}  // namespace yy
