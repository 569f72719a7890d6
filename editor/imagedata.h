// The editor's fixed screen as a crunched screen image, made by the build
// from editor/screen_image.txt.
#ifndef YY_EDITOR_IMAGEDATA_H_
#define YY_EDITOR_IMAGEDATA_H_

#include <cstdint>
#include <span>

namespace yy {

// The crunched image of the editor's screen: four boxes over columns 1 to 79
// of all 25 rows, for uncrunch.
extern const std::span<const std::uint8_t> IMAGEDATA;

}  // namespace yy

#endif  // YY_EDITOR_IMAGEDATA_H_
