// Display files for placement tests: old contents with end-of-file marks
// where a case wants them, and the screen the tests place.
#ifndef YY_TESTS_DISPLAY_FIXTURE_H_
#define YY_TESTS_DISPLAY_FIXTURE_H_

#include <cstddef>
#include <initializer_list>
#include <string>

#include "formats/display_layout.h"

namespace yy {

// Old contents of `size` bytes, lines of 60 letters, with end-of-file marks at `marks`.
inline std::string old_file(std::size_t size, std::initializer_list<std::size_t> marks = {}) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = (i % 61 == 60) ? '\n' : static_cast<char>('A' + i % 26);
  for (std::size_t m : marks) s[m] = kEofMark;
  return s;
}

// A short screen as the generator writes one: an ANSI code and CR LF lines.
inline const std::string kScreen = "\x1b[40m\r\nTHE DAY'S SCREEN\r\n";

}  // namespace yy

#endif  // YY_TESTS_DISPLAY_FIXTURE_H_
