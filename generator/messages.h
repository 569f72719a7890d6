// The generator's words to the operator, on standard output, each as the DOS
// program printed it (printf formats where a name goes in).
#ifndef YY_GENERATOR_MESSAGES_H_
#define YY_GENERATOR_MESSAGES_H_

#include <string>

#include "base/platform.h"
#include "base/text_format.h"

namespace yy::yoregen_text {

// The banner, an empty line first.
inline constexpr char kBanner[] = "\nKZ Yesteryearologia v1.1\n";
// The configuration file cannot be read. The syntax line is the editor's, as
// in the DOS program: the file is made with the editor.
inline constexpr char kConfigNotFound[] =
    "FATAL ERROR! Could not locate configuration file!\n%s\n\nSyntax : YORESET FILENAME.CFG\n";
// The two tones after kConfigNotFound.
inline constexpr int kFatalToneHz = 300;
inline constexpr int kFatalToneMs = 100;
// The database beside the program cannot be opened.
inline constexpr char kCannotOpenDatabase[] = "ERROR Could not open %s\n";
inline constexpr char kGenerating[] = "Generating history files...\n\n";
// The two display paths, before the day's screens are placed.
inline constexpr char kOutputPaths[] = "%s\n%s\n";
// A display file (or the scratch file) could not be made or opened.
inline constexpr char kCannotCreate[] = "ERROR Could not create %s\n";
// Writing a display file (or the scratch file) failed; the old file is kept.
inline constexpr char kCannotWrite[] = "ERROR Could not write %s\n";

// The messages below have no DOS counterpart: they name refusals and
// failures that the DOS program did not know.

// The system clock could not be read as a day of the calendar (a clock
// that fails, or a time past what the system counts): no screen is placed
// or shown, as any day's would be the wrong one.
inline constexpr char kNoToday[] = "ERROR Could not read today's date from the system clock; nothing written\n";
// A display path is another file the run uses (configuration, database,
// scratch file); nothing was written. The display path, then the other one.
inline constexpr char kDisplayIsRunFile[] = "ERROR Display file %s is also %s; nothing written\n";
// A symbolic link that another user made in a shared sticky folder.
inline constexpr char kUnsafeLink[] = "ERROR Will not follow %s: another user's link in a shared folder\n";
// Another run held the display folder's lock for the whole wait.
inline constexpr char kFolderBusy[] = "ERROR Folder %s stayed locked by another run; nothing written\n";
// The display folder takes no temporary file, and only moving the old bytes
// in place with no copy of them elsewhere was left.
inline constexpr char kNoSafeWay[] = "ERROR Folder %s takes no temporary file; display file left as it was\n";
// Another program kept changing the display file while its new version was built.
inline constexpr char kKeptChanging[] = "ERROR %s kept changing while the screen was placed; left as it was\n";
// A rewrite in place failed after old bytes were overwritten.
inline constexpr char kDamaged[] = "ERROR Could not write %s; it was rewritten in place and is incomplete\n";
// The lock that keeps runs on one folder apart could not be taken.
inline constexpr char kCannotLock[] = "ERROR Could not lock folder %s; nothing written\n";
// An earlier run was stopped while it rewrote a display file in place: the
// file, its copy (the scratch file) and the mark of the move.
inline constexpr char kUnfinished[] =
    "ERROR %s was left half rewritten by a run that was stopped; nothing written\n"
    "Its old contents are in %s: copy them back over it, then remove %s\n";
// With --once: the display file already holds the screen where the mode
// would place it (at its end, before an end-of-file mark, for APPEND; at
// its start for INSERT), so it was left as it was.
inline constexpr char kAlreadyHolds[] = "%s already holds this screen\n";
// The display file had other names (hard links): they keep the old contents.
inline constexpr char kOtherNamesKeepOld[] = "%s has other names (hard links); they keep the old contents\n";

// On standard error: standard output lost some of the messages (%s is the
// system's reason: a pipe whose reader is gone, a closed or full output).
inline constexpr char kCannotWriteOutput[] = "cannot write standard output: %s";

// --help, on standard output: the first %s is what --png does (two lines,
// kPictureLines*), the second an example of the operator's own database,
// the third where the manual is (kManual*); help_text() fills them in for
// each system.
inline constexpr char kHelp[] =
    "yoregen writes the day's history bulletin: it reads today's entry from the\n"
    "history database YOREGEN.DBF beside the program and places an ANSI screen and\n"
    "a plain ASCII screen in the two display files that the configuration names.\n"
    "A day with several entries shows the next one each year.\n"
    "\n"
    "Usage: yoregen [--once] [--date YYYY-MM-DD] [--database FILE] CONFIG.CFG\n"
    "           write today's screens (or that day's); with --once, not into a file\n"
    "           that already holds the same screen where the mode would place it\n"
    "       yoregen --preview [--raw | --png FILE.PNG] [--database FILE] CONFIG.CFG\n"
    "               [YYYY-MM-DD]\n"
    "           show a day's screens as a caller's terminal draws them (--raw: their\n"
    "%s"
    "       yoregen --help | --version\n"
    "\n"
    "Reads CONFIG.CFG (made with yoreset) and YOREGEN.DBF, or the database FILE\n"
    "(your own, such as %s, made with yoredb build);\n"
    "writes the two display files, and in INSERT mode kzswap.tmp in the current\n"
    "folder (the display file's old contents).\n"
    "\n"
    "Exit status: 0 done (also when the day has no entry), 1 an error was reported,\n"
    "2 a wrong command line or date.\n"
    "\n"
    "More in the manual: %s\n";
inline constexpr char kPictureLinesPosix[] =
    "           bytes; --png: the ANSI screen as a picture, with libansilove1),\n"
    "           write no display file\n";
inline constexpr char kOwnDatabasePosix[] = "/var/lib/yesteryear/YOREGEN.DBF";
inline constexpr char kManualPosix[] = "man yoregen";
// The Windows programs have no libansilove and name their own manual.
inline constexpr char kPictureLinesWindows[] =
    "           bytes; --png, the ANSI screen as a picture, is not available in the\n"
    "           Windows programs), write no display file\n";
inline constexpr char kOwnDatabaseWindows[] = "C:\\BBS\\BOARD.DBF";
inline constexpr char kManualWindows[] = "YOREGEN.TXT, beside yoregen.exe";
// The --help of the Windows programs when `windows`, else of the others.
inline std::string help_text(bool windows = kIsWindows) {
  return windows ? formatted(kHelp, kPictureLinesWindows, kOwnDatabaseWindows, kManualWindows)
                 : formatted(kHelp, kPictureLinesPosix, kOwnDatabasePosix, kManualPosix);
}
// --version; %s is the release.
inline constexpr char kVersion[] = "yoregen (Yesteryear) %s\n";

// The preview: a heading over each screen; %s the display file, the date,
// then which entry of the day (kPreviewEntry).
inline constexpr char kPreviewAnsiHeading[] = "---- ANSI screen for %s on %s, %s ----\n";
// After the raw ANSI screen, before the next heading: the terminal's plain colours.
inline constexpr char kPlainAttributes[] = "\x1b[0m";
inline constexpr char kPreviewAsciiHeading[] = "---- ASCII screen for %s on %s, %s ----\n";
// Under each heading: the configuration's clear code and footer code as
// text (code_text), which the board, not the terminal, acts on.
inline constexpr char kPreviewCodes[] = "---- clear code %s, footer code %s ----\n";
// The entry shown, counted from 1, of the day's entries; then MM-DD.
inline constexpr char kPreviewEntry[] = "entry %d of %d for %s";
// The database has no record for the day (%s is MM-DD): a run writes nothing.
inline constexpr char kPreviewNoEntry[] = "no entry for %s\n";
// The configuration's placement mode (%d) places no screen: a run writes nothing.
inline constexpr char kPreviewNoScreen[] = "no screen: placement mode %d writes no display file\n";
// A wrong preview command line, on standard error, status 2.
inline constexpr char kPreviewUsage[] =
    "usage: yoregen --preview [--raw | --png FILE.PNG] [--database FILE] CONFIG.CFG [YYYY-MM-DD]";
// --png: the picture of the ANSI screen was written to %s.
inline constexpr char kPictureWritten[] = "Picture of the ANSI screen written to %s\n";
// --png without the library that draws it: its name, then its package.
inline constexpr char kNoPictureLibrary[] = "ERROR --png needs %s: install the package %s\n";
// --png in the Windows programs, for which libansilove is not made.
inline constexpr char kNoPictureOnWindows[] = "ERROR --png is not available in the Windows programs\n";
// libansilove failed to draw the screen; %s is the picture's file.
inline constexpr char kCannotDraw[] = "ERROR Could not draw the picture %s\n";
// A wrong command line of a run, on standard error, status 2.
inline constexpr char kRunUsage[] = "usage: yoregen [--once] [--date YYYY-MM-DD] [--database FILE] CONFIG.CFG";
// %s is the date as given.
inline constexpr char kPreviewBadDate[] = "bad date \"%s\": give a day of the calendar as YYYY-MM-DD";

}  // namespace yy::yoregen_text

#endif  // YY_GENERATOR_MESSAGES_H_
