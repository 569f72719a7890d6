// The day's bulletin as bytes: the SIMPLE and COMPLEX ANSI screens and the
// plain code page 437 screen, each line ending in CR LF.
#ifndef YY_GENERATOR_BULLETIN_SCREENS_H_
#define YY_GENERATOR_BULLETIN_SCREENS_H_

#include <cstdint>
#include <string>

#include "formats/screen_style.h"

namespace yy {

// What a screen shows. The quotation has already lost its stored last
// character; the screens add their own full stop.
struct ScreenText {
  std::int16_t yearsago = 0;
  std::string event_year;
  std::string quotation;
  std::string clrscr_code;
  std::string footer_code;
};

// The SIMPLE ANSI screen: a yellow title between two blue rules.
std::string simple_ansi_screen(const ScreenText& text);

// The COMPLEX ANSI screen: a grey title plate between blue dotted panels and
// red bars, the event between two dashed rules.
std::string complex_ansi_screen(const ScreenText& text);

// The plain screen, the same whatever the style.
std::string ascii_screen(const ScreenText& text);

// The ANSI screen for a style: SIMPLE for 0, COMPLEX for any other value.
std::string ansi_screen(ScreenStyle style, const ScreenText& text);

}  // namespace yy

#endif  // YY_GENERATOR_BULLETIN_SCREENS_H_
