// The PC text colours the editor paints with, by the names of the colour
// text screen's palette (0-15; 128 + c blinks).
#pragma once

namespace yy {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kYellow = 14;
inline constexpr int kBlinkingYellow = 128 + kYellow;

}  // namespace yy
