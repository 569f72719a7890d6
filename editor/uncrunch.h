// The crunched screen image format of the TheDraw screen editor, decoded
// into the cells of a colour text screen.
#ifndef YY_EDITOR_UNCRUNCH_H_
#define YY_EDITOR_UNCRUNCH_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace yy {

// Decodes the first `length` bytes of `image` (at most all of it) into
// `screen`, laid out as the colour text screen: character byte, then
// attribute byte, row by row of 80 cells, starting at its first cell with
// attribute 0. Cells the image does not reach keep their contents, and
// nothing is written past the end of `screen`.
void uncrunch(std::span<const std::uint8_t> image, std::span<std::uint8_t> screen, std::size_t length);

}  // namespace yy

#endif  // YY_EDITOR_UNCRUNCH_H_
