// The input layout shared by the display file fuzz targets: one byte of
// placement mode, one byte the target uses as it likes, two bytes of screen
// length, the screen, then the display file's old contents.
#ifndef YY_FUZZ_DISPLAY_FUZZ_INPUT_H_
#define YY_FUZZ_DISPLAY_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/placement_mode.h"

namespace yy {

struct DisplayFuzzInput {
  yy::PlacementMode mode = yy::PlacementMode::kCreate;  // 0 CREATE, 1 APPEND, 2 INSERT, or 5, a mode no one knows
  std::uint8_t extra = 0;
  std::string screen;
  std::string old_contents;
};

// False when the input is too short to hold the four leading bytes.
inline bool parse_display_fuzz_input(const std::uint8_t* data, std::size_t size, DisplayFuzzInput* in) {
  if (size < 4) return false;
  const int m = data[0] % 4;
  in->mode = static_cast<yy::PlacementMode>(m < 3 ? m : 5);
  in->extra = data[1];
  const std::size_t screen_size = std::min<std::size_t>((data[2] << 8) | data[3], size - 4);
  const char* rest = reinterpret_cast<const char*>(data) + 4;
  in->screen.assign(rest, screen_size);
  in->old_contents.assign(rest + screen_size, size - 4 - screen_size);
  return true;
}

}  // namespace yy

#endif  // YY_FUZZ_DISPLAY_FUZZ_INPUT_H_
