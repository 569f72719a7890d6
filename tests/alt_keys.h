// For tests: Alt with each key of the digit row and each punctuation key of
// the US layout, and the code the PC gives after its 0, which the terminal's
// decoder and the Windows console must both give.
#ifndef YY_TESTS_ALT_KEYS_H_
#define YY_TESTS_ALT_KEYS_H_

#include <cstdint>

namespace yy {

struct AltKey {
  char unshifted;
  char shifted;
  std::uint16_t virtual_key;  // the Windows console's wVirtualKeyCode
  std::uint16_t scan_code;    // the key's PC scan code
  int code;                   // the PC's code after the 0
};

inline constexpr AltKey kAltKeys[] = {
    {'1', '!', '1', 0x02, 120}, {'2', '@', '2', 0x03, 121},  {'3', '#', '3', 0x04, 122},  {'4', '$', '4', 0x05, 123},
    {'5', '%', '5', 0x06, 124}, {'6', '^', '6', 0x07, 125},  {'7', '&', '7', 0x08, 126},  {'8', '*', '8', 0x09, 127},
    {'9', '(', '9', 0x0A, 128}, {'0', ')', '0', 0x0B, 129},  {'-', '_', 0xBD, 0x0C, 130}, {'=', '+', 0xBB, 0x0D, 131},
    {'[', '{', 0xDB, 0x1A, 26}, {']', '}', 0xDD, 0x1B, 27},  {';', ':', 0xBA, 0x27, 39},  {'\'', '"', 0xDE, 0x28, 40},
    {'`', '~', 0xC0, 0x29, 41}, {'\\', '|', 0xDC, 0x2B, 43}, {',', '<', 0xBC, 0x33, 51},  {'.', '>', 0xBE, 0x34, 52},
    {'/', '?', 0xBF, 0x35, 53}, {' ', ' ', 0x20, 0x39, 57},
};

}  // namespace yy

#endif  // YY_TESTS_ALT_KEYS_H_
