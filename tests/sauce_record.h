// A SAUCE description record for tests, built here byte by byte so that a
// test never checks the SAUCE code with itself.
#ifndef YY_TESTS_SAUCE_RECORD_H_
#define YY_TESTS_SAUCE_RECORD_H_

#include <cstdint>
#include <string>

namespace yy {

// A 128-byte SAUCE record whose FileSize field (offset 90, little-endian) is `size`.
inline std::string sauce(std::uint32_t size) {
  std::string rec = "SAUCE00" + std::string(121, ' ');
  rec[90] = static_cast<char>(size & 0xFF);
  rec[91] = static_cast<char>((size >> 8) & 0xFF);
  rec[92] = static_cast<char>((size >> 16) & 0xFF);
  rec[93] = static_cast<char>((size >> 24) & 0xFF);
  return rec;
}

}  // namespace yy

#endif  // YY_TESTS_SAUCE_RECORD_H_
