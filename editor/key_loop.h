// The editor's key loop on its painted screen: shows the configuration's six
// values, edits the four texts in place, steps the two modes, and on Escape
// offers to save. Works on the console model alone; the configuration file
// is reached only through the KZFILE routines.
#ifndef YY_EDITOR_KEY_LOOP_H_
#define YY_EDITOR_KEY_LOOP_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "console/console_model.h"
#include "formats/config_record.h"

namespace yy {

// The status line inside the status box: row 5, columns 4 to 77.
inline constexpr int kStatusX = 4;
inline constexpr int kStatusY = 5;
inline constexpr int kStatusLastX = 77;
inline constexpr int kStatusWidth = kStatusLastX - kStatusX + 1;

// The buffer the status line's blanks are made in.
using StringBuffer = std::array<char, 100>;

// Loads `config_filename` (the defaults when it cannot be read), shows its
// values and handles keys until the user leaves with Escape, saving on the Y
// answer. A failed save leaves the old file as it was and the console
// cleared in light grey on black, and returns the operator's message. A
// keyboard that is gone (the terminal closed) ends the program inside the
// console device, so nothing is saved then.
Status handle_user_input(const std::string& config_filename, ConsoleModel& console);

// The six values of `record` in their fields, each text whole (a code of 9
// characters reaches its bracket, a path of 69 covers it), one without a
// terminator cut to the longest the field holds.
void display_current_config(ConsoleModel& console, const configrecord& record);

// Each byte of `stringx` as its glyph in its own column from (x, y) on,
// control bytes and escape included; nothing past column 80.
void print_ctl_string(ConsoleModel& console, std::string_view stringx, int x, int y);

// The placement mode's text at (10, 18) in yellow on blue; an unknown value writes none.
void print_quote_location(ConsoleModel& console, PlacementMode quote_location);

// The screen style's text at (10, 20) in yellow on blue; an unknown value writes none.
void print_fancy_output(ConsoleModel& console, ScreenStyle fancy_output);

// Stores 74 blanks and a terminator at the start of `astring`.
void strblank(StringBuffer& astring);

// Blanks the status line in light green on blue, leaving those colours set,
// `stringbuffer` holding the blanks and the cursor at the line's start.
void blankstatus(ConsoleModel& console, StringBuffer& stringbuffer);

// Asks "Save File Before Exit (Y/N) ?" with a tone and reads one key: 1 for
// Y or y, else 0.
int save_before_exit(ConsoleModel& console, StringBuffer& stringbuffer);

}  // namespace yy

#endif  // YY_EDITOR_KEY_LOOP_H_
