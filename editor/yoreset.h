// The editor's run on the console: its argument check, the painting of its
// fixed screen, and the order of start-up and shutdown around the key loop.
#ifndef YY_EDITOR_YORESET_H_
#define YY_EDITOR_YORESET_H_

#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "console/console_model.h"

namespace yy {

// Light grey on black, the screen cleared and painted from IMAGEDATA, the
// cursor hidden.
void paint_editor_screen(ConsoleModel& console);

// Paints the screen, runs the key loop on `config_filename` until the user
// leaves, and leaves the console blank yellow on black with the cursor
// shown. A failed save ends it at once with the console cleared in light
// grey on black and the operator's message, for exit status 1.
Status run_yoreset(const std::string& config_filename, ConsoleModel& console);

}  // namespace yy

#endif  // YY_EDITOR_YORESET_H_
