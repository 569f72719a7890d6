// The editor's words to the operator: the DOS program's texts as it printed
// them, and the messages for a terminal that cannot serve.
#ifndef YY_EDITOR_MESSAGES_H_
#define YY_EDITOR_MESSAGES_H_

#include <string>

#include "base/platform.h"
#include "base/text_format.h"

namespace yy::yoreset_text {

// --help, on standard output; needs no terminal. The first %s is what the
// editor needs to run in (kScreenNeeded*), the second where the manual is
// (kManual*); help_text() fills them in for each system.
inline constexpr char kHelp[] =
    "yoreset edits a configuration file of yoregen, the history bulletin\n"
    "generator, on a full screen of 80 columns and 25 rows: the two display files,\n"
    "the codes that clear the screen and end it, the placement mode and the style.\n"
    "\n"
    "Usage: yoreset CONFIG.CFG\n"
    "       yoreset --help | --version\n"
    "\n"
    "Reads CONFIG.CFG when it exists (the defaults otherwise) and writes it when\n"
    "you save on leaving. It needs %s of at least 80x24.\n"
    "\n"
    "Exit status: 0 done, saved or not; 1 no file named, no usable terminal, or the\n"
    "save failed.\n"
    "\n"
    "More in the manual: %s\n";
inline constexpr char kScreenNeededPosix[] = "a terminal (TERM)";
inline constexpr char kManualPosix[] = "man yoreset";
// The Windows program runs in the console window and names its own manual.
inline constexpr char kScreenNeededWindows[] = "a console window";
inline constexpr char kManualWindows[] = "YORESET.TXT, beside yoreset.exe";
// The --help of the Windows program when `windows`, else of the others.
inline std::string help_text(bool windows = kIsWindows) {
  return windows ? formatted(kHelp, kScreenNeededWindows, kManualWindows)
                 : formatted(kHelp, kScreenNeededPosix, kManualPosix);
}
// --version; %s is the release.
inline constexpr char kVersion[] = "yoreset (Yesteryear) %s\n";

// A save that fails, printed once the terminal is handed back (printf format).
inline constexpr char kCannotSave[] = "Error writing configuration file %s\nTerminating!\n";

// Why the terminal cannot serve, on standard error; %s is the terminal type.
inline constexpr char kNotATerminal[] =
    "YORESET needs a terminal: standard input and standard output must both be one.\n";
inline constexpr char kTypeNotSet[] =
    "The terminal type is not set (TERM): YORESET needs a terminal that can move the cursor.\n";
inline constexpr char kUnknownType[] =
    "Unknown terminal type \"%s\": YORESET needs a terminal that can move the cursor.\n";
inline constexpr char kCannotMoveCursor[] = "The terminal \"%s\" cannot move the cursor, which YORESET needs.\n";
inline constexpr char kCannotReadSettings[] = "YORESET cannot read the terminal's settings.\n";
inline constexpr char kCannotStart[] = "YORESET cannot start the terminal \"%s\".\n";
inline constexpr char kCannotWatchSignals[] = "Cannot watch for signals: %s\n";

// The placement modes' texts at (10, 18). Each is 64 columns, so each covers
// the one before. "ouput" is the DOS program's spelling, kept as it showed.
inline constexpr char kCreateText[] = "CREATE new .ANS/.ASC file(s) using the names specified in 3 & 4.";
inline constexpr char kAppendText[] = "APPEND ouput to the end of .ANS/.ASC file(s) specified in 3 & 4.";
inline constexpr char kInsertText[] = "INSERT ouput before the .ANS/.ASC file(s) specified in 3 & 4.   ";
// The styles' texts at (10, 20).
inline constexpr char kSimpleText[] = "Generate SIMPLE .ANS/.ASC output screens.";
inline constexpr char kComplexText[] = "Generate COMPLEX .ANS/.ASC output screens.";

// The status line's texts.
inline constexpr char kCurrentlyLabel[] = "Currently: ";
inline constexpr char kCurrentSettingLabel[] = "Current Setting : ";
inline constexpr char kSavePrompt[] = "Save File Before Exit (Y/N) ?";
inline constexpr char kWriting[] = "Writing...";

}  // namespace yy::yoreset_text

#endif  // YY_EDITOR_MESSAGES_H_
