// Little-endian numbers in binary records, read and written byte by byte so
// that the layout never depends on the machine.
#ifndef YY_BASE_CODING_H_
#define YY_BASE_CODING_H_

#include <cstdint>

namespace yy {

// The 32-bit number stored least significant byte first at `p`.
inline std::uint32_t decode_fixed32(const char* p) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(p[i]);
  return value;
}

// Stores `value` least significant byte first at `p`.
inline void encode_fixed32(char* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace yy

#endif  // YY_BASE_CODING_H_
