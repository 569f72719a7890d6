// UTF-8, the text form of source files and of the terminal: one character
// decoded or encoded at a time.
#ifndef YY_BASE_UTF8_H_
#define YY_BASE_UTF8_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace yy {

// The character whose UTF-8 form starts at s[*i], moving *i past it; none,
// and *i unchanged, when the bytes there are not a well-formed character
// (cut, overlong, a surrogate or past U+10FFFF).
std::optional<char32_t> next_utf8(std::string_view s, std::size_t* i);

// Appends the UTF-8 form of `c`, a character up to U+FFFF.
void append_utf8(char32_t c, std::string* out);

}  // namespace yy

#endif  // YY_BASE_UTF8_H_
