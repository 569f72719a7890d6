// Placing the day's screen in a display file by the placement mode: the file
// replaced (CREATE), the screen added at its end (APPEND) or put in front of
// its old contents (INSERT), never losing what the file held before.
#ifndef YY_GENERATOR_OUTPUT_PLACEMENT_H_
#define YY_GENERATOR_OUTPUT_PLACEMENT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/bulletin_screens.h"
#include "base/status.h"

namespace yy {

struct PlacementOptions {
  // INSERT leaves the display file's old contents here.
  std::string scratch_path = "kzswap.tmp";
};

// Places `screen` in the file `filename` by `mode` (0 CREATE, 1 APPEND,
// 2 INSERT; any other value touches nothing). On failure the message is the
// operator's error line and the file keeps its old contents.
Status place_screen(const std::string& filename, std::string_view screen, std::int8_t mode,
                    const PlacementOptions& options = {});

// Places the ANSI screen of style `fancy_output` in `ansi_filename`.
Status print_ansi(const std::string& ansi_filename, const ScreenText& text, std::int8_t quote_location,
                  std::int8_t fancy_output, const PlacementOptions& options = {});

// Places the plain screen in `ascii_filename`; the style does not change it.
Status print_ascii(const std::string& ascii_filename, const ScreenText& text, std::int8_t quote_location,
                   std::int8_t fancy_output, const PlacementOptions& options = {});

}  // namespace yy

#endif  // YY_GENERATOR_OUTPUT_PLACEMENT_H_
