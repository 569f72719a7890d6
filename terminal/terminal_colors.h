// How the PC's text attributes are shown with a terminal's colours: the PC
// colour order turned into the terminal's, bright colours as the terminal's
// bright ones when it has 16, as bold when it has 8, blink as blink.
#ifndef YY_TERMINAL_TERMINAL_COLORS_H_
#define YY_TERMINAL_TERMINAL_COLORS_H_

#include <cstdint>
#include <vector>

namespace yy {

enum class ColorDepth { kNone, kEight, kSixteen };

// One cell's look: a colour pair and the video attributes.
struct CellLook {
  int pair = 0;  // 0: the terminal's own colours
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hide_glyph = false;  // draw a blank in the pair's colours instead of the glyph
};

// A colour pair to set up: terminal colour numbers for foreground and background.
struct PairColors {
  int pair;
  int fg;
  int bg;
};

// The terminal's colour number for PC colour `pc` (0-15): 1 blue is 4, 4 red
// is 1, 3 cyan is 6, 6 brown is 3; bright colours are 8 higher.
int terminal_color(int pc);

class ColorScheme {
 public:
  // For a terminal that has colours or not, `colors` colours and `pairs`
  // colour pairs (pair 0 fixed, 1 to pairs - 1 free to set).
  ColorScheme(bool has_colors, int colors, int pairs);

  ColorDepth depth() const { return depth_; }
  // The look of a cell with PC attribute `attribute`.
  CellLook look(std::uint8_t attribute) const;
  // The pairs look() uses, to be set up once.
  std::vector<PairColors> pairs() const;

 private:
  ColorDepth depth_;
  int pairs_;
};

}  // namespace yy

#endif  // YY_TERMINAL_TERMINAL_COLORS_H_
