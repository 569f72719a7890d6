// Placing the day's screen in a display file by the placement mode: the file
// replaced (CREATE), the screen added at its end (APPEND) or put in front of
// its old contents (INSERT), never losing what the file held before.
#ifndef YY_GENERATOR_OUTPUT_PLACEMENT_H_
#define YY_GENERATOR_OUTPUT_PLACEMENT_H_

#include <string>
#include <string_view>

#include "base/status.h"
#include "formats/placement_mode.h"
#include "formats/screen_style.h"
#include "generator/bulletin_screens.h"

namespace yy {

struct PlacementOptions {
  // INSERT leaves the display file's old contents here.
  std::string scratch_path = "kzswap.tmp";
};

// Places `screen` in the file `filename` by `mode`; a mode that places no
// screen touches nothing. On failure the file keeps its old contents, and the
// Status is about the file that failed (the display file or the scratch
// file, as named): kCannotOpen when it could not be made or opened, another
// code when writing it failed.
Status place_screen(const std::string& filename, std::string_view screen, PlacementMode mode,
                    const PlacementOptions& options = {});

// Places the ANSI screen of `style` in `ansi_filename`.
Status place_ansi_screen(const std::string& ansi_filename, const ScreenText& text, PlacementMode mode,
                         ScreenStyle style, const PlacementOptions& options = {});

// Places the plain screen, the same in every style, in `ascii_filename`.
Status place_ascii_screen(const std::string& ascii_filename, const ScreenText& text, PlacementMode mode,
                          const PlacementOptions& options = {});

}  // namespace yy

#endif  // YY_GENERATOR_OUTPUT_PLACEMENT_H_
