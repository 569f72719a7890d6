#include "terminal/terminal_colors.h"

namespace yy {
namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// With 8 colours the pair number is built from rotated colour numbers, so the
// one pair a 64-pair terminal cannot hold is magenta on magenta, whose only
// visible use is light magenta text on magenta, and not, say, the white on
// light grey of a key cap.
int rotated(int ansi) { return (ansi + 2) % 8; }
int eight_pair(int fg_ansi, int bg_ansi) { return 1 + rotated(bg_ansi) * 8 + rotated(fg_ansi); }
int sixteen_pair(int fg_pc, int bg_pc) { return 1 + bg_pc * 16 + fg_pc; }

}  // namespace

int terminal_color(int pc) { return kAnsiOfPc[pc & 7] + (pc & 8); }

ColorScheme::ColorScheme(bool has_colors, int colors, int pairs) : pairs_(pairs) {
  if (!has_colors || colors < 8 || pairs < 64) {
    depth_ = ColorDepth::kNone;
  } else if (colors >= 16 && pairs > sixteen_pair(15, 7)) {
    depth_ = ColorDepth::kSixteen;
  } else {
    depth_ = ColorDepth::kEight;
  }
}

CellLook ColorScheme::look(std::uint8_t attribute) const {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth_) {
    case ColorDepth::kSixteen: look.pair = sixteen_pair(fg, bg); break;
    case ColorDepth::kEight:
      look.bold = (fg & 8) != 0;
      look.pair = eight_pair(kAnsiOfPc[fg & 7], kAnsiOfPc[bg]);
      if (look.pair >= pairs_) {
        look.hide_glyph = true;
        look.pair = eight_pair(kAnsiOfPc[0], kAnsiOfPc[bg]);
      }
      break;
    case ColorDepth::kNone:
      look.bold = (fg & 8) != 0;
      look.reverse = bg != 0;
      look.hide_glyph = fg == bg;
      break;
  }
  return look;
}

std::vector<PairColors> ColorScheme::pairs() const {
  std::vector<PairColors> out;
  for (int bg = 0; bg < 8; ++bg) {
    if (depth_ == ColorDepth::kSixteen) {
      for (int fg = 0; fg < 16; ++fg) out.push_back({sixteen_pair(fg, bg), terminal_color(fg), terminal_color(bg)});
    } else if (depth_ == ColorDepth::kEight) {
      for (int fg = 0; fg < 8; ++fg) {
        int pair = eight_pair(fg, bg);
        if (pair < pairs_) out.push_back({pair, fg, bg});
      }
    }
  }
  return out;
}

}  // namespace yy
