// How a display file's old contents and the day's screen combine: the text
// before the first end-of-file mark (0x1A), the tail from it, and the SAUCE
// description record whose FileSize must follow the text's new length.
#ifndef YY_FORMATS_DISPLAY_LAYOUT_H_
#define YY_FORMATS_DISPLAY_LAYOUT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/placement_mode.h"

namespace yy {

inline constexpr char kEofMark = '\x1A';
inline constexpr std::size_t kSauceRecordSize = 128;

// Finds the first end-of-file mark in a file read chunk by chunk.
class EofMarkFinder {
 public:
  // Looks at the next chunk; returns where in it the first mark of the file
  // stands, if it is in this chunk.
  std::optional<std::size_t> scan(std::string_view chunk);
  // The mark's offset in the file, once seen.
  std::optional<std::uint64_t> position() const { return position_; }

 private:
  std::uint64_t offset_ = 0;
  std::optional<std::uint64_t> position_;
};

// True when `last_record`, a file's last 128 bytes, is a SAUCE record.
bool is_sauce_record(std::string_view last_record);

// Four bytes to write over the new file at `offset`.
struct SaucePatch {
  std::uint64_t offset = 0;
  std::array<char, 4> bytes{};
};

// The FileSize fix, due when the tail ends in a SAUCE record ("SAUCE00") with
// a FileSize that is not zero. `old_last_record` holds the old file's last 128
// bytes (fewer when the file is shorter); the screen stands before the tail
// in both APPEND and INSERT, so the record moves by `screen_size`.
std::optional<SaucePatch> sauce_patch(std::uint64_t old_size, std::string_view old_last_record,
                                      std::optional<std::uint64_t> first_mark, std::size_t screen_size);

}  // namespace yy

#endif  // YY_FORMATS_DISPLAY_LAYOUT_H_
