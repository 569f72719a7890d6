#include "terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace yy {
namespace {

// The colours each pair was set up with, by pair number.
std::map<int, std::pair<int, int>> pair_colors(const ColorScheme& scheme) {
  std::map<int, std::pair<int, int>> out;
  for (const PairColors& p : scheme.pairs()) out[p.pair] = {p.fg, p.bg};
  return out;
}

TEST(TerminalColorsTest, PcOrderBecomesTheTerminalsOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_color(pc), expected[pc]) << pc;
}

TEST(TerminalColorsTest, SixteenColoursShowBrightAsBright) {
  ColorScheme scheme(true, 256, 65536);
  ASSERT_EQ(scheme.depth(), ColorDepth::kSixteen);
  auto pairs = pair_colors(scheme);
  struct Case {
    std::uint8_t attr;
    int fg, bg;
    bool blink;
  } cases[] = {
      {0x1C, 9, 4, false},   // light red on blue
      {0x19, 12, 4, false},  // light blue on blue
      {0x7F, 15, 7, false},  // white on light grey
      {0x0A, 10, 0, false},  // light green on black
      {0x9E, 11, 4, true},   // blinking yellow on blue
      {0x64, 1, 3, false},   // red on brown
      {0x00, 0, 0, false},
  };
  for (const Case& c : cases) {
    CellLook look = scheme.look(c.attr);
    ASSERT_TRUE(pairs.count(look.pair)) << int(c.attr);
    EXPECT_EQ(pairs[look.pair], std::make_pair(c.fg, c.bg)) << int(c.attr);
    EXPECT_FALSE(look.bold) << int(c.attr);
    EXPECT_EQ(look.blink, c.blink) << int(c.attr);
    EXPECT_FALSE(look.hide_glyph) << int(c.attr);
  }
}

TEST(TerminalColorsTest, EightColoursShowBrightAsBoldWithin64Pairs) {
  ColorScheme scheme(true, 8, 64);
  ASSERT_EQ(scheme.depth(), ColorDepth::kEight);
  auto pairs = pair_colors(scheme);
  for (const auto& [pair, colors] : pairs) {
    EXPECT_GT(pair, 0);
    EXPECT_LT(pair, 64);
  }
  // Every attribute but (light) magenta on magenta shows its colours.
  int hidden = 0;
  for (int attr = 0; attr < 256; ++attr) {
    CellLook look = scheme.look(static_cast<std::uint8_t>(attr));
    ASSERT_TRUE(pairs.count(look.pair)) << attr;
    EXPECT_EQ(look.bold, (attr & 8) != 0) << attr;
    EXPECT_EQ(look.blink, (attr & 0x80) != 0) << attr;
    int bg = terminal_color((attr >> 4) & 7);
    EXPECT_EQ(pairs[look.pair].second, bg) << attr;
    if (look.hide_glyph) {
      ++hidden;
      EXPECT_EQ(attr & 0x77, 0x55) << attr;  // (light) magenta on magenta
    } else {
      EXPECT_EQ(pairs[look.pair].first, terminal_color(attr & 7)) << attr;
    }
  }
  EXPECT_EQ(hidden, 4);
  EXPECT_FALSE(scheme.look(0x7F).hide_glyph);  // the key caps' white on light grey
  EXPECT_EQ(pairs[scheme.look(0x7F).pair], std::make_pair(7, 7));
  EXPECT_EQ(pairs[scheme.look(0x1C).pair], std::make_pair(1, 4));

  ColorScheme roomy(true, 8, 256);
  for (int attr = 0; attr < 256; ++attr) EXPECT_FALSE(roomy.look(static_cast<std::uint8_t>(attr)).hide_glyph);
}

TEST(TerminalColorsTest, SixteenColoursWithFewPairsFallBackToEight) {
  EXPECT_EQ(ColorScheme(true, 16, 64).depth(), ColorDepth::kEight);
  EXPECT_EQ(ColorScheme(true, 256, 128).depth(), ColorDepth::kEight);
  EXPECT_EQ(ColorScheme(true, 256, 129).depth(), ColorDepth::kSixteen);
}

TEST(TerminalColorsTest, WithoutColoursTheBoxesShowReversed) {
  ColorScheme scheme(false, 0, 0);
  ASSERT_EQ(scheme.depth(), ColorDepth::kNone);
  EXPECT_TRUE(scheme.pairs().empty());
  CellLook label = scheme.look(0x1A);
  EXPECT_TRUE(label.reverse);
  EXPECT_TRUE(label.bold);
  CellLook field = scheme.look(0x0A);
  EXPECT_FALSE(field.reverse);
  EXPECT_TRUE(scheme.look(0x11).hide_glyph);
  EXPECT_TRUE(scheme.look(0x8E).blink);
}

}  // namespace
}  // namespace yy
