// The generator's run, from the command line to the two placed screens,
// with the clock, the console and the program's own path given from outside.
#ifndef YY_GENERATOR_YOREGEN_H_
#define YY_GENERATOR_YOREGEN_H_

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/dos_date.h"
#include "console/output_console.h"
#include "generator/bulletin_picture.h"
#include "generator/command_options.h"
#include "generator/output_placement.h"

namespace yy {

struct GeneratorEnv {
  OutputConsole* console = nullptr;
  std::function<Status(dosdate_t*)> today;  // read once, after the banner; fails on a clock with no day
  std::string program_path;                 // the program's own file; the database lies beside it
  PlacementOptions placement;
  // Standard output shows UTF-8 (the locale's character set): the preview
  // turns the screens' code page 437 bytes into their characters.
  bool utf8_output = false;
  // File names are UTF-8 (a POSIX system in a UTF-8 locale): a configured
  // path's CP437 letters name the file by their UTF-8 form.
  // Asked only for a path with a letter past ASCII; empty for no.
  std::function<bool()> utf8_file_names;
  // The versioned name of the libansilove library that draws --png pictures,
  // loaded only then.
  std::string picture_library = kPictureLibrary;
  // Gets the cause of a reported failure, for the log (standard error); may be empty.
  std::function<void(const std::string&)> report_cause;
};

// The environment value that sets how long a run waits for another one
// placing screens in the same folder, in seconds.
inline constexpr char kLockWaitVariable[] = "YOREGEN_LOCK_WAIT_SECONDS";

// The wait that `value` (kLockWaitVariable's value, null when unset) gives:
// a number of seconds from 0 to a day, fractions allowed; nothing when it is
// unset or no such number.
std::optional<std::chrono::milliseconds> lock_wait_from(const char* value);

// Runs the generator with `args` (args[0] the program, then the options of
// command_options.h, then the configuration file) and returns the exit
// status: 0 after a normal run, written or not, 1 after a reported error, 2
// for a wrong command line or date. "--help" or "--version" as the one
// argument prints that instead; "--preview CONFIG.CFG [YYYY-MM-DD]" shows
// the day's screens and writes no display file. "--database FILE" reads
// FILE, a relative name from the current folder, as the database; "--date"
// places another day's screens, "--once" none into a file that already
// holds the same screen. A console that lost messages is reported through
// report_cause at the end, and makes a status 0 into 1 only where the run
// placed no screen (help, version, a preview, a day without an entry).
int run_yoregen(const std::vector<std::string>& args, const GeneratorEnv& env);

}  // namespace yy

#endif  // YY_GENERATOR_YOREGEN_H_
