// Code page 437, the PC's character set, and Unicode: the one table the
// project uses to show CP437 bytes and to take text in from UTF-8.
#ifndef YY_BASE_CP437_H_
#define YY_BASE_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yy {

// The glyph the PC shows for `byte`: box drawing, the symbols of the control
// range (0x1B is ←), 0x00 as a blank.
char32_t cp437_glyph(std::uint8_t byte);

// The UTF-8 form of that glyph.
std::string glyph_utf8(std::uint8_t byte);

// Every byte shown as its glyph, in UTF-8.
std::string cp437_to_utf8(std::string_view bytes);

// The CP437 text byte for a character: 0x20-0x7E and 0x80-0xFF only, so that
// text never turns into control bytes. None when CP437 cannot hold it.
std::optional<std::uint8_t> cp437_text_byte(char32_t c);

// UTF-8 text as CP437 text bytes; none when it is malformed or holds a
// character CP437 cannot, with `*bad_at` the 0-based character position.
std::optional<std::string> utf8_to_cp437_text(std::string_view utf8, std::size_t* bad_at = nullptr);

}  // namespace yy

#endif  // YY_BASE_CP437_H_
