// What stands in for each CP437 glyph on a terminal that cannot show Unicode:
// line drawing for the box, block and arrow glyphs, readable ASCII for the rest.
#ifndef YY_TERMINAL_GLYPH_FALLBACK_H_
#define YY_TERMINAL_GLYPH_FALLBACK_H_

#include <cstdint>

namespace yy {

struct FallbackGlyph {
  char ascii;  // printable ASCII, 0x20-0x7E
  char line;   // the VT100 line-drawing letter ('q' is ─), or 0 for none
};

// The stand-in for `byte`: `line` when it has one (ncurses puts its own
// ASCII in for a terminal without that glyph), otherwise `ascii`.
FallbackGlyph fallback_glyph(std::uint8_t byte);

}  // namespace yy

#endif  // YY_TERMINAL_GLYPH_FALLBACK_H_
