// The style of the ANSI screen: the configuration's fancy_output byte.
#ifndef YY_FORMATS_SCREEN_STYLE_H_
#define YY_FORMATS_SCREEN_STYLE_H_

#include <cstdint>

namespace yy {

// SIMPLE for 0 and COMPLEX for every other value of the byte; the editor
// shows text only for these two and steps any other value from there.
enum class ScreenStyle : std::int8_t {
  kSimple = 0,
  kComplex = 1,
};

}  // namespace yy

#endif  // YY_FORMATS_SCREEN_STYLE_H_
